/*
 * Supplies the named positions, each a FEN string, as one constant table and its length. The rows
 * are plain literals that nothing here parses, so a mistyped position compiles and shows up only
 * when it is read. The length is computed from the table, so a new row needs no other edit here.
 */
#include "engine/bench_positions.h"

// The digits and letters of a row must add up to eight squares: in king-pawn, 4P3 is four empty
// squares, a white pawn on e4 and three more empty ones, and e3 is the square that pawn passed
// over. Some rows belong together: busy-tactics-black is busy-tactics with the other side to move,
// and late-bishop-takes-black is late-bishop-takes with the board flipped top to bottom and the
// colours swapped. Change both rows of such a pair, or they stop being comparable.
const BenchPosition kBenchPositions[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"king-pawn", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    {"open-bishop", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"},
    {"open-knights", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"semi-open", "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
    {"closed", "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4"},
    {"busy-tactics", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"busy-tactics-black", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1"},
    {"middle-castled", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"},
    {"middle-quiet", "r2q1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/R2Q1RK1 w - - 0 10"},
    {"middle-closed", "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13"},
    {"middle-opposite", "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 11"},
    {"middle-pins", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"},
    {"middle-queens", "r1b1k2r/ppppqppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP1QPPP/R1B1K2R w KQkq - 0 6"},
    {"middle-fianchetto", "rn1qk2r/pbppbppp/1p2pn2/8/2PP4/5NP1/PP2PPBP/RNBQ1RK1 w kq - 0 6"},
    {"middle-symmetric", "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7"},
    {"end-queen-rook", "6k1/5p2/6p1/8/7Q/8/3r2PK/8 b - - 0 1"},
    {"end-queens-rook", "8/8/3k4/8/2Q5/8/1q6/4K1R1 b - - 0 1"},
    {"end-rook-each", "4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1"},
    {"end-rook-pawns", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
    {"end-rook-mate", "8/8/4k3/8/2K5/3R4/8/8 w - - 0 1"},
    {"end-pawns", "8/5pk1/6p1/8/3K4/8/5PP1/8 w - - 0 1"},
    {"end-back-rank", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"},
    {"end-pawn-chains", "8/8/1p3k2/p1p2p2/P1P2P2/1P3K2/8/8 w - - 0 1"},
    {"end-queens", "4k3/8/8/3q4/8/8/3Q4/4K3 w - - 0 1"},
    {"end-bare-king", "8/3k4/8/8/8/8/1Q6/4K3 b - - 0 1"},
    {"end-rooks", "r5k1/5ppp/8/8/8/8/5PPP/1R4K1 b - - 0 1"},
    {"end-minor", "8/8/8/4k3/8/2N5/1B6/4K3 w - - 0 1"},
    {"end-rook-pair", "2r3k1/5pp1/7p/8/8/7P/5PP1/2R3K1 w - - 0 1"},
    {"end-kings-pawns", "8/pp3kpp/8/8/8/8/PP3KPP/8 w - - 0 1"},
    // Late endgames where the other side has three pieces left: the computer
    // has made twelve captures or more, so every difficulty searches to ply
    // 1, the easiest ones a ply further after a capture at the root.
    {"late-queens-rook", "3r2k1/8/8/3q4/8/2B2N2/1Q3PPP/4R1K1 w - - 0 1"},
    {"late-queen-knight", "6k1/8/2n5/3q4/8/2B2N2/1Q3PPP/4R1K1 w - - 0 1"},
    {"late-bishop-takes", "6k1/8/5b2/3q4/4R3/2B2N2/1Q3PPP/6K1 w - - 0 1"},
    {"late-bishop-takes-black", "6k1/1q3ppp/2b2n2/4r3/3Q4/5B2/8/6K1 b - - 0 1"},
    {"late-pawn-takes", "6k1/8/5p2/3q4/4R3/2B2N2/1Q4PP/6K1 w - - 0 1"},
    {"late-promotion", "4r1k1/1P6/8/3q4/8/2B2N2/1Q3PP1/6K1 w - - 0 1"},
};

// Computed here because the header declares the array without a bound, so other files cannot apply
// sizeof to it.
const std::size_t kBenchPositionCount = sizeof kBenchPositions / sizeof kBenchPositions[0];
