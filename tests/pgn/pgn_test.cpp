#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "engine/mchess.h"
#include "engine/position.h"
#include "pgn/pgn.h"

namespace {

// A record slot file of the moves, written as the game writes them with
// `bottom` at the bottom. Moves are "e2e4"; "/c" marks castling, "/e" en
// passant, "=Q" a promotion (to the mover's piece code).
std::vector<unsigned char> record(const std::string& moves, int bottom) {
  std::vector<unsigned char> b(kRecordFileBytes, 0);
  std::istringstream in(moves);
  int n = 0;
  for (std::string m; in >> m; ++n) {
    int kind = kQuiet;
    if (m.size() > 4 && m.substr(4) == "/c") kind = kCastling;
    if (m.size() > 4 && m.substr(4) == "/e") kind = kEnPassant;
    if (m.size() > 4 && m[4] == '=')
      kind = static_cast<int>(std::string("KQRBN").find(m[5])) + (n % 2 ? kBlack : kWhite);
    auto row = [&](char rank) { return bottom == kWhite ? 8 - (rank - '0') : rank - '1'; };
    auto col = [&](char file) { return bottom == kWhite ? file - 'a' : 7 - (file - 'a'); };
    b[n] = static_cast<unsigned char>(col(m[2]) * 10 + col(m[0]));
    b[kRecordMaxMoves + n] = static_cast<unsigned char>(row(m[3]) * 10 + row(m[1]));
    b[2 * kRecordMaxMoves + n] = static_cast<unsigned char>(kind);
  }
  b[3 * kRecordMaxMoves] = static_cast<unsigned char>(n);
  return b;
}

// The movetext of the game as one line, tags left out.
std::string movetext(const std::string& pgn) {
  std::string out;
  std::istringstream in(pgn);
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == '[') continue;
    out += (out.empty() ? "" : " ") + l;
  }
  return out;
}

struct Converted {
  bool ok;
  PgnGame game;
  std::string error;
};

Converted convert(const std::vector<unsigned char>& bytes, RecordInfo info = {}, const std::string& nick = "") {
  Converted c{false, {}, {}};
  std::vector<RecordEntry> entries;
  c.ok = parse_record(bytes.data(), bytes.size(), &entries, &c.error) &&
         record_to_pgn(mChess, entries, info, nick, &c.game, &c.error);
  return c;
}

const char* const kOpera =
    "e2e4 e7e5 g1f3 d7d6 d2d4 c8g4 d4e5 g4f3 d1f3 d6e5 f1c4 g8f6 f3b3 d8e7 b1c3 c7c6 c1g5 b7b5 c3b5 c6b5 c4b5 b8d7 "
    "e1c1/c a8d8 d1d7 d8d7 h1d1 e7e6 b5d7 f6d7 b3b8 d7b8 d1d8";

}  // namespace

// Known games give their known notation whichever colour the player had:
// the board is turned half a turn when black is at the bottom.
TEST(Pgn, KnownGamesInEitherOrientation) {
  struct Case {
    const char* moves;
    const char* san;
  } cases[] = {
      {kOpera,
          "1. e4 e5 2. Nf3 d6 3. d4 Bg4 4. dxe5 Bxf3 5. Qxf3 dxe5 6. Bc4 Nf6 7. Qb3 Qe7 8. Nc3 c6 9. Bg5 b5 10. Nxb5 "
          "cxb5 11. Bxb5+ Nbd7 12. O-O-O Rd8 13. Rxd7 Rxd7 14. Rd1 Qe6 15. Bxd7+ Nxd7 16. Qb8+ Nxb8 17. Rd8# 1-0"},
      {"f2f3 e7e5 g2g4 d8h4", "1. f3 e5 2. g4 Qh4# 0-1"},
      // En passant by both sides, promotions with a capture, to a queen and a knight.
      {"e2e4 d7d5 e4e5 f7f5 e5f6/e d5d4 c2c4 d4c3/e f6g7 c3b2 g7h8=Q b2a1=N",
          "1. e4 d5 2. e5 f5 3. exf6 d4 4. c4 dxc3 5. fxg7 cxb2 6. gxh8=Q bxa1=N"},
      // Two rooks on one file: the rank tells them apart.
      {"h2h4 a7a6 a2a4 a6a5 a1a3 b7b6 a3h3 b6b5 h1h2 b5a4", "1. h4 a6 2. a4 a5 3. Ra3 b6 4. Rah3 b5 5. R1h2 bxa4"},
      {"e1g1/c", nullptr},  // control: castling needs the squares between empty
  };
  for (const Case& c : cases) {
    for (int bottom : {kWhite, kBlack}) {
      const Converted r = convert(record(c.moves, bottom));
      if (!c.san) {
        EXPECT_FALSE(r.ok) << c.moves;
        EXPECT_NE(r.error.find("is not a move White may play"), std::string::npos) << r.error;
        continue;
      }
      ASSERT_TRUE(r.ok) << c.moves << ": " << r.error;
      const std::string text = movetext(r.game.text);
      EXPECT_EQ(text.substr(0, std::strlen(c.san)), c.san) << "bottom " << bottom;
      EXPECT_FALSE(r.game.cutAtCastling);
    }
  }
}

// The seven tags in their order, the player's nickname on the colour they
// had and the opponent's name from the roster.
TEST(Pgn, TagsNameThePlayers) {
  const Converted r = convert(record(kOpera, kBlack), RecordInfo{kBlack, 31, 3, 5, 9}, "Mira");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.game.text.substr(0, r.game.text.find("\n\n")),
      "[Event \"Vellumor practice\"]\n[Site \"?\"]\n[Date \"????.05.09\"]\n[Round \"-\"]\n"
      "[White \"Jennifer\"]\n[Black \"Mira\"]\n[Result \"1-0\"]");
  // Lines stay within the export width.
  std::istringstream in(r.game.text);
  for (std::string l; std::getline(in, l);) EXPECT_LE(l.size(), 79u) << l;

  // A nickname is outside text: quotes and backslashes escaped, control
  // characters and broken UTF-8 dropped, an empty one unknown.
  struct Nick {
    std::string raw, tag;
  } nicks[] = {
      {"A\"b\\c", "A\\\"b\\\\c"},
      {"x\n]\x01y", "x]y"},
      {"\xed\x95\x9c\xea\xb8\x80", "\xed\x95\x9c\xea\xb8\x80"},
      {"ab\xff\xc3", "ab"},
      {"", "?"},
  };
  for (const Nick& n : nicks) {
    const Converted t = convert(record("e2e4", kWhite), RecordInfo{kWhite, 30, 1, 1, 1}, n.raw);
    ASSERT_TRUE(t.ok) << t.error;
    EXPECT_NE(t.game.text.find("[White \"" + n.tag + "\"]\n"), std::string::npos) << t.game.text;
    EXPECT_NE(t.game.text.find("[Event \"Vellumor VS mode\"]"), std::string::npos);
  }
}

// How the game ended is told by the board where it can be.
TEST(Pgn, ResultFromTheFinalPosition) {
  struct Case {
    const char* moves;
    const char* ending;
  } cases[] = {
      // The shortest known stalemate.
      {"e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 f7g6 c8e6",
          "10. Qe6 {Stalemate.} 1/2-1/2"},
      {"g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "6. Ng1 Ng8 {Drawn by repetition.} 1/2-1/2"},
      {"e2e4 e7e5",
          "1. e4 e5 {The record ends here with no result on the board; it does not say how the game ended.} *"},
      {"", "*"},
  };
  for (const Case& c : cases) {
    const Converted r = convert(record(c.moves, kWhite));
    ASSERT_TRUE(r.ok) << r.error;
    const std::string text = movetext(r.game.text);
    ASSERT_GE(text.size(), std::strlen(c.ending));
    EXPECT_EQ(text.substr(text.size() - std::strlen(c.ending)), c.ending) << c.moves;
  }
}

// A match that just ended knows how: where the board is silent (a loss on
// time) its verdict and note are the result; where the board tells, the
// board wins. A known year completes the date.
TEST(Pgn, TheMatchsVerdictWhereTheBoardIsSilent) {
  struct Case {
    const char* moves;
    GameEnd end;
    const char* note;
    const char* ending;
  } cases[] = {
      {"e2e4 e7e5", GameEnd::BlackWon, "White ran out of time.", "1. e4 e5 {White ran out of time.} 0-1"},
      {"e2e4", GameEnd::WhiteWon, "", "1. e4 1-0"},
      {"e2e4 e7e5", GameEnd::Drawn, "", "1. e4 e5 1/2-1/2"},
      {"f2f3 e7e5 g2g4 d8h4", GameEnd::WhiteWon, "White ran out of time.", "2. g4 Qh4# 0-1"},
  };
  for (const Case& c : cases) {
    RecordInfo info{kWhite, 31, 3, 5, 9};
    info.year = 2031;
    info.end = c.end;
    info.endNote = c.note;
    const Converted r = convert(record(c.moves, kWhite), info, "Mira");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string text = movetext(r.game.text);
    ASSERT_GE(text.size(), std::strlen(c.ending)) << text;
    EXPECT_EQ(text.substr(text.size() - std::strlen(c.ending)), c.ending) << c.moves;
    const std::string result = c.ending + std::string(c.ending).rfind(' ') + 1;
    EXPECT_NE(r.game.text.find("[Result \"" + result + "\"]"), std::string::npos) << r.game.text;
    EXPECT_NE(r.game.text.find("[Date \"2031.05.09\"]"), std::string::npos) << r.game.text;
  }
  // A full record says it was cut as well (an eight-move cycle: no
  // repetition by the game's rule).
  std::string moves;
  for (int i = 0; i < kRecordMaxMoves / 8; ++i) moves += "g1f3 g8f6 f3g1 f6g8 b1c3 b8c6 c3b1 c6b8 ";
  moves += "g1f3 g8f6";
  RecordInfo info;
  info.end = GameEnd::Drawn;
  info.endNote = "Agreed.";
  const std::string text = movetext(convert(record(moves, kWhite), info).game.text);
  EXPECT_NE(text.find("{The record keeps the first 202 moves. Agreed.} 1/2-1/2"), std::string::npos) << text;
}

// The game calls the writer with its own match on the engine's boards: the
// replay must leave the working and display boards, the shared instance's
// fields and the counters as they were.
TEST(Pgn, LeavesTheEngineAsItFoundIt) {
  int side = kWhite;
  std::string error;
  ASSERT_TRUE(load_fen(mChess, "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1", kBlack, &side, &error)) << error;
  MChess::m_dpan[0][0].set(kBlack + kQueen, kBlack);  // the display board may differ from the working one
  mChess.m_nLastFromY = 2;
  MChess::s_nodeCount = 12345;
  const std::string fen = to_fen(mChess, side);
  const MStone display = MChess::m_dpan[0][0];
  const MChess before = mChess;

  const Converted r = convert(record(kOpera, kWhite), RecordInfo{}, "n");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(to_fen(mChess, side), fen);
  EXPECT_EQ(MChess::m_dpan[0][0].m_nType, display.m_nType);
  EXPECT_EQ(mChess.m_nBottomColor, kBlack);
  EXPECT_EQ(mChess.m_nLastFromY, 2);
  EXPECT_EQ(mChess.m_nPassX, before.m_nPassX);
  EXPECT_EQ(mChess.m_nTopCatch, before.m_nTopCatch);
  EXPECT_EQ(std::memcmp(mChess.m_bCastle, before.m_bCastle, sizeof before.m_bCastle), 0);
  EXPECT_EQ(MChess::s_nodeCount, 12345u);
}

// The record in memory is read as its file is: the same entries, and the
// same refusals of a count or a square out of range.
TEST(Pgn, RecordInMemoryReadsAsItsFile) {
  const std::vector<unsigned char> file = record(kOpera, kBlack);
  std::vector<RecordEntry> fromFile, fromMemory;
  std::string error;
  ASSERT_TRUE(parse_record(file.data(), file.size(), &fromFile, &error)) << error;
  const auto* column = reinterpret_cast<const signed char*>(file.data());
  const signed char* row = column + kRecordMaxMoves;
  const signed char* kind = column + 2 * kRecordMaxMoves;
  const int n = static_cast<int>(fromFile.size());
  ASSERT_TRUE(record_entries(column, row, kind, n, &fromMemory, &error)) << error;
  ASSERT_EQ(fromMemory.size(), fromFile.size());
  for (int i = 0; i < n; ++i) {
    const RecordEntry &a = fromFile[i], &b = fromMemory[i];
    EXPECT_EQ(std::vector<int>({a.fromRow, a.fromCol, a.toRow, a.toCol, a.kind}),
        std::vector<int>({b.fromRow, b.fromCol, b.toRow, b.toCol, b.kind}))
        << i;
  }
  for (int count : {-1, kRecordMaxMoves + 1}) {
    EXPECT_FALSE(record_entries(column, row, kind, count, &fromMemory, &error)) << count;
    EXPECT_NE(error.find("move count"), std::string::npos) << error;
  }
  std::vector<signed char> bad(row, row + n);
  bad[4] = -3;
  EXPECT_FALSE(record_entries(column, bad.data(), kind, n, &fromMemory, &error));
  EXPECT_NE(error.find("entry 5 names a square off the board"), std::string::npos) << error;
}

// Castling across an attacked square is the game's and not standard chess's:
// the main line stops before it, and a comment says so and gives the rest.
TEST(Pgn, CastlingAcrossAnAttackedSquareIsNotWrittenAsStandard) {
  const char* moves = "g2g3 b7b6 f1h3 c8a6 g1f3 e7e6 e2e4 g8f6 e1g1/c f8e7 d2d3 e8g8/c";
  for (int bottom : {kWhite, kBlack}) {
    const Converted r = convert(record(moves, bottom));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.game.cutAtCastling);
    EXPECT_EQ(r.game.mainLine, (std::vector<std::string>{"g3", "b6", "Bh3", "Ba6", "Nf3", "e6", "e4", "Nf6"}));
    const std::string text = movetext(r.game.text);
    EXPECT_NE(text.find("4. e4 Nf6 {White castles here across f1, which the other side attacks"), std::string::npos)
        << text;
    EXPECT_NE(text.find("The game went on: 5. O-O Be7 6. d3 O-O}"), std::string::npos) << text;
  }
  // Black's own castling across an attacked square, the cut after a white move.
  const Converted b = convert(record("e2e4 g7g6 d2d3 f8h6 c1h6 g8f6 b2b3 e8g8/c", kWhite));
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_TRUE(b.game.cutAtCastling);
  EXPECT_NE(movetext(b.game.text).find("4. b3 {Black castles here across f8"), std::string::npos) << b.game.text;
  EXPECT_NE(movetext(b.game.text).find("The game went on: 4... O-O}"), std::string::npos) << b.game.text;
}

// Short, long and damaged records are refused with a reason, never half
// written.
TEST(Pgn, RefusesRecordsThatAreNoGame) {
  using Bytes = std::vector<unsigned char>;
  const Bytes good = record("e2e4 e7e5 g1f3", kWhite);
  auto with = [&](std::size_t at, unsigned char v) {
    Bytes b = good;
    b[at] = v;
    return b;
  };
  struct Case {
    Bytes bytes;
    RecordInfo info;
    const char* why;
  } cases[] = {
      {Bytes(good.begin(), good.end() - 1), {}, "this one has 609"},
      {[&] {
         Bytes b = good;
         b.push_back(0);
         return b;
       }(),
          {}, "this one has 611"},
      {with(3 * kRecordMaxMoves, 203), {}, "move count 203"},
      {with(3 * kRecordMaxMoves + 3, 0x80), {}, "move count -2147483645"},
      {with(1, 88), {}, "entry 2 names a square off the board"},
      {with(kRecordMaxMoves + 2, 0xff), {}, "entry 3 names a square off the board"},
      {with(2 * kRecordMaxMoves, 16), {}, "entry 1 has an unknown kind"},
      {record("e2e5", kWhite), {}, "e2e5 (record entry 1) is not a move White may play"},
      {record("e2e4 d2d4", kWhite), {}, "d2d4 (record entry 2) is not a move Black may play"},
      {record("e2e4 e7e5 f1c4 f8c5 g1f3 g8f6 e1g1", kWhite), {}, "recorded as another kind"},
      {record("e2e4 e7e5/c", kWhite), {}, "recorded as another kind"},
      {record("e2e4 f7f5 e4f5 g7g5 f5g6", kWhite), {}, "recorded as another kind"},
      {record("a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8", kWhite), {}, "recorded as another kind"},
      {record("a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8=K", kWhite), {}, "recorded as another kind"},
      {record("e2e4", kWhite), RecordInfo{kBlack, 31, 2, 1, 1}, "the description gives the player black"},
      {record("e2e4", kBlack), RecordInfo{kWhite, 31, 2, 1, 1}, "the description gives the player white"},
  };
  for (const Case& c : cases) {
    const Converted r = convert(c.bytes, c.info);
    EXPECT_FALSE(r.ok) << c.why;
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    EXPECT_TRUE(r.game.text.empty()) << c.why;
  }
}

// Whatever a damaged file holds, the answer is a game or a reason.
TEST(Pgn, RandomDamageIsRefusedOrWritten) {
  const std::vector<unsigned char> good = record(kOpera, kWhite);
  std::mt19937 rng(7);
  int written = 0, refused = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<unsigned char> b = good;
    for (int k = 1 + round % 4; k > 0; --k) b[rng() % (3 * kRecordMaxMoves + 1)] = static_cast<unsigned char>(rng());
    const Converted r = convert(b, RecordInfo{}, "n");
    if (r.ok) {
      ++written;
      EXPECT_NE(r.game.text.find("[Result \""), std::string::npos);
    } else {
      ++refused;
      EXPECT_FALSE(r.error.empty());
    }
  }
  EXPECT_GT(refused, 0);
}

// The description file: its slot's four and four bytes, checked.
TEST(Pgn, ReadsTheSlotDescription) {
  std::vector<unsigned char> d(kRecordInfoFileBytes, 0);
  const unsigned char name[4] = {11, 30, 21, 5}, info[4] = {0x5a, kBlack, 7, 16};
  std::memcpy(&d[4 * 2], name, 4);
  std::memcpy(&d[24 + 4 * 2], info, 4);
  RecordInfo got;
  std::string why;
  ASSERT_TRUE(parse_record_info(d.data(), d.size(), 2, &got, &why)) << why;
  EXPECT_EQ(got.playerColour, kBlack);
  EXPECT_EQ(got.tournament, 7);
  EXPECT_EQ(got.opponent, 16);
  EXPECT_EQ(got.month, 11);
  EXPECT_EQ(got.day, 30);
  EXPECT_FALSE(parse_record_info(d.data(), d.size(), 1, &got, &why));  // empty slot
  EXPECT_NE(why.find("slot 2 empty"), std::string::npos) << why;
  EXPECT_FALSE(parse_record_info(d.data(), d.size() - 1, 2, &got, &why));
  for (auto [at, v] : {std::pair{24 + 9, 3}, {24 + 10, 25}, {24 + 11, 0}, {8, 13}}) {
    std::vector<unsigned char> bad = d;
    bad[at] = static_cast<unsigned char>(v);
    EXPECT_FALSE(parse_record_info(bad.data(), bad.size(), 2, &got, &why)) << at;
    EXPECT_NE(why.find("damaged"), std::string::npos) << why;
  }
}
