// vellumor-engine: the engine's command line for developers and benchmarks.
//   perft DEPTH --fen "FEN" [--bottom white|black]
//   analyse --fen "FEN" --difficulty D [--captures TOP,BOTTOM] [--seed S]
//   bench [--difficulty D] [--position NAME]
//   play [--difficulty D] [--seed S]
//   pgn FILE [--slot N] [--info FILE] [--nickname NAME]
//   uci
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/bench_positions.h"
#include "engine/mchess.h"
#include "engine/position.h"
#include "pgn/pgn.h"
#include "tools/vellumor-engine/computer_move.h"
#include "tools/vellumor-engine/parse_number.h"
#include "tools/vellumor-engine/uci.h"

namespace {

// The random draws take their time from a function pointer, so a seed is handed over as a clock
// that stands still.
std::time_t g_seed = 0;
std::time_t fixed_seconds() { return g_seed; }

// Returns 2, the exit status for a bad command line, so a caller can report and leave in one
// statement. The reason goes to stderr even when the usage text is sent to stdout.
int usage(const char* why, std::FILE* out = stderr) {
  if (why) std::fprintf(stderr, "vellumor-engine: %s\n", why);
  std::fprintf(out,
      "usage: vellumor-engine perft DEPTH --fen \"FEN\" [--bottom white|black]\n"
      "       vellumor-engine analyse --fen \"FEN\" --difficulty D [--captures TOP,BOTTOM] [--seed S]\n"
      "       vellumor-engine bench [--difficulty D] [--position NAME]\n"
      "       vellumor-engine play [--difficulty D] [--seed S]\n"
      "       vellumor-engine pgn FILE [--slot N] [--info FILE] [--nickname NAME]\n"
      "       vellumor-engine uci\n");
  return 2;
}

// One set of options serves all commands, and each command checks what it needs itself. A
// difficulty of -1 means not given: analyse then refuses, play takes 2 and bench runs 0 to 4.
struct Options {
  std::vector<std::string> positional;
  std::string fen, bottom = "white", captures;
  std::string info, nickname, position;
  // Kept apart from the text because an empty nickname given on purpose must still stop
  // nickname.dat from being read.
  bool hasNickname = false;
  long slot = 0;  // 1..6; 0 from the file's name
  long difficulty = -1;
  // Needed because 0 is a valid seed and cannot stand for "none".
  bool hasSeed = false;
  long seed = 0;
};

// Returns 0 when the options were read, else the exit status.
int parse_options(int argc, char** argv, int first, Options* o) {
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument, whatever it looks like, and moves i past it so that the loop does
    // not read it again as an option. False when the command line ends here. A repeated option
    // overwrites the earlier value.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--fen") {
      if (!value(&o->fen)) return usage("--fen needs a value");
    } else if (a == "--bottom") {
      if (!value(&o->bottom) || (o->bottom != "white" && o->bottom != "black"))
        return usage("--bottom must be white or black");
    } else if (a == "--captures") {
      if (!value(&o->captures)) return usage("--captures needs TOP,BOTTOM");
    } else if (a == "--difficulty") {
      if (!value(&v) || !parse_long(v, 0, 4, &o->difficulty)) return usage("--difficulty must be 0..4");
    } else if (a == "--seed") {
      if (!value(&v) || !parse_long(v, 0, 0x7fffffffL, &o->seed)) return usage("--seed must be a non-negative number");
      o->hasSeed = true;
    } else if (a == "--slot") {
      if (!value(&v) || !parse_long(v, 1, kRecordSlots, &o->slot)) return usage("--slot must be 1..6");
    } else if (a == "--position") {
      if (!value(&o->position)) return usage("--position needs a bench position's name");
    } else if (a == "--info") {
      if (!value(&o->info)) return usage("--info needs a file");
    } else if (a == "--nickname") {
      if (!value(&o->nickname)) return usage("--nickname needs a name");
      o->hasNickname = true;
    } else if (a.rfind("--", 0) == 0) {
      // rfind with position 0 can match at the start alone, so this is a prefix test. An argument
      // with a single dash, such as "-5", falls through to the positional ones.
      return usage(("unknown option " + a).c_str());
    } else {
      o->positional.push_back(a);
    }
  }
  return 0;
}

// Has to run before the first search. Without --seed the clock is left as it is. cmd_analyse does
// not come here: it hands its seed to computer_move, which sets its own clock.
void use_seed(const Options& o) {
  if (!o.hasSeed) return;
  g_seed = static_cast<std::time_t>(o.seed);
  rnd_set_clock(&fixed_seconds);
}

// The side to move comes from the FEN; --bottom just chooses which colour sits at the bottom of
// the engine's board. Bad arguments and refused positions both end with status 2.
int cmd_perft(const Options& o) {
  long depth = 0;
  if (o.positional.size() != 1 || !parse_long(o.positional[0], 1, 7, &depth)) return usage("perft needs DEPTH 1..7");
  if (o.fen.empty()) return usage("perft needs --fen");
  int side = 0;
  std::string error;
  // The order matters: the reachability check looks at the board that load_fen has filled, for the
  // side it returned, and is skipped when loading fails.
  if (!load_fen(mChess, o.fen, o.bottom == "black" ? kBlack : kWhite, &side, &error) ||
      !check_reachable(mChess, side, &error)) {
    std::fprintf(stderr, "vellumor-engine: %s\n", error.c_str());
    return 2;
  }
  std::printf("perft %ld %llu\n", depth, static_cast<unsigned long long>(perft(mChess, static_cast<int>(depth), side)));
  return 0;
}

int cmd_analyse(const Options& o) {
  if (!o.positional.empty()) return usage("analyse takes no positional arguments");
  if (o.fen.empty()) return usage("analyse needs --fen");
  if (o.difficulty < 0) return usage("analyse needs --difficulty 0..4");
  int captures[2] = {0, 0};
  if (!o.captures.empty()) {
    const auto comma = o.captures.find(',');
    long top = 0, bottom = 0;
    // Splits at the first comma: "3,2" gives top 3 and bottom 2. In "3,2,1" the second part is
    // "2,1", which parse_long refuses because it is no whole number.
    if (comma == std::string::npos || !parse_long(o.captures.substr(0, comma), 0, 16, &top) ||
        !parse_long(o.captures.substr(comma + 1), 0, 16, &bottom))
      return usage("--captures must be TOP,BOTTOM with counts 0..16");
    captures[0] = static_cast<int>(top);
    captures[1] = static_cast<int>(bottom);
  }
  ComputerMove m;
  std::string error;
  // Null instead of two zeros when --captures is absent: zeros would be taken as real counts and
  // replace those worked out from the pieces.
  if (!computer_move(o.fen, static_cast<int>(o.difficulty), o.hasSeed ? o.seed : -1,
          o.captures.empty() ? nullptr : captures, &m, &error)) {
    std::fprintf(stderr, "vellumor-engine: %s\n", error.c_str());
    return 2;
  }
  std::printf("leafply %d\n", m.leafPly);
  for (const auto& [move, score] : m.roots) std::printf("root %s %d\n", move.c_str(), score);
  std::printf("nodes %llu\n", m.nodes);
  std::printf("chosen %s\n", m.move.c_str());
  return 0;
}

int cmd_uci(const Options& o) {
  if (!o.positional.empty()) return usage("uci takes no arguments");
  run_uci(std::cin, std::cout);
  return 0;
}

int cmd_bench(const Options& o) {
  if (!o.positional.empty()) return usage("bench takes no positional arguments");
  // Starts true when no name was given, so the loop can change the result just for a named
  // position. A mistyped name is refused here instead of yielding a line of zeros.
  bool known = o.position.empty();
  for (std::size_t i = 0; i < kBenchPositionCount; ++i) known = known || o.position == kBenchPositions[i].name;
  if (!known) return usage(("no bench position " + o.position).c_str());
  // Without --difficulty the range is 0 to 4; with --difficulty 3 both ends are 3 and the outer
  // loop runs once.
  const int lo = o.difficulty < 0 ? 0 : static_cast<int>(o.difficulty);
  const int hi = o.difficulty < 0 ? 4 : static_cast<int>(o.difficulty);
  for (int d = lo; d <= hi; ++d) {
    std::uint64_t nodes = 0;
    double seconds = 0, slowest = 0;
    const char* slowestName = "";
    for (std::size_t i = 0; i < kBenchPositionCount; ++i) {
      if (!o.position.empty() && o.position != kBenchPositions[i].name) continue;
      std::string error;
      if (!load_fen_computer_to_move(mChess, kBenchPositions[i].fen, &error)) {
        std::fprintf(stderr, "vellumor-engine: bench position %s: %s\n", kBenchPositions[i].name, error.c_str());
        return 1;
      }
      // The counter is static and shared by all searches, so it is zeroed for each position and
      // added up in nodes. Loading the position stays outside the timed part.
      MChess::s_nodeCount = 0;
      // A steady clock, since a correction of the system time during a search would distort the
      // measurement.
      const auto t0 = std::chrono::steady_clock::now();
      mChess.play_ai(d);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      nodes += MChess::s_nodeCount;
      seconds += s;
      if (s > slowest) {
        slowest = s;
        slowestName = kBenchPositions[i].name;
      }
    }
    // Adding 0.5 before the cut rounds to the nearest millisecond: 0.0126 s becomes 13.1 and
    // prints as 13. The next line avoids a division by zero when no time was measured.
    const long long ms = static_cast<long long>(seconds * 1000.0 + 0.5);
    const long long nps = seconds > 0 ? static_cast<long long>(static_cast<double>(nodes) / seconds) : 0;
    std::printf("bench difficulty %d nodes %llu ms %lld nps %lld\n", d, static_cast<unsigned long long>(nodes), ms,
        nps);
    // Shows each difficulty's line as soon as it is finished, even into a pipe, and keeps it ahead
    // of the stderr line that belongs to it.
    std::fflush(stdout);
    std::fprintf(stderr, "  slowest move: %s %.1f ms\n", slowestName, slowest * 1000.0);
  }
  return 0;
}

void print_board(const MChess& e) {
  // Indexed by the piece code, so the order must follow the codes: the six white kinds first, then
  // the six black ones.
  static const char kLetters[] = "KQRBNPkqrbnp";
  // White at the bottom whatever the engine's orientation, so that games read
  // the usual way.
  for (int rank = 8; rank >= 1; --rank) {
    std::printf("%d ", rank);
    for (int file = 0; file < 8; ++file) {
      // Row 0 is the top of the engine's board. a1 is row 7, column 0 with white at the bottom,
      // and row 0, column 7 with black there, so both axes turn together.
      const int y = e.m_nBottomColor == kWhite ? 8 - rank : rank - 1;
      const int x = e.m_nBottomColor == kWhite ? file : 7 - file;
      const int t = MChess::m_pan[y][x].m_nType;
      std::printf(" %c", is_piece(t) ? kLetters[t] : '.');
    }
    std::printf("\n");
  }
  std::printf("   a b c d e f g h\n");
}

// Plays the engine against itself. The FEN in fen carries the game from one ply to the next,
// because the board is loaded anew, and turned, for every move.
int cmd_play(const Options& o) {
  if (!o.positional.empty()) return usage("play takes no positional arguments");
  const int d = o.difficulty < 0 ? 2 : static_cast<int>(o.difficulty);
  use_seed(o);
  std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  int catches[2] = {0, 0};  // per colour: white, black
  int side = 0;
  // Stands unless the loop breaks earlier. The 200 are single plies, so at most 100 moves by each
  // side.
  std::string result = "draw by the 200-move limit";
  for (int ply = 0; ply < 200; ++ply) {
    std::string error;
    // The computer plays the top colour: turn the board to the side to move.
    if (!load_fen(mChess, fen, other_colour(side), nullptr, &error)) {
      std::fprintf(stderr, "vellumor-engine: %s\n", error.c_str());
      return 1;
    }
    // The counts must be put back after each load, which knows nothing of the game so far. They
    // are stored by colour, index 0 for white and 1 for black, because the top side changes with
    // every ply.
    mChess.m_nTopCatch = catches[side / kBlack];
    mChess.m_nBottomCatch = catches[other_colour(side) / kBlack];
    mChess.play_ai(d);
    std::string text = move_text(mChess, mChess.m_curMove);
    // Both sides take a queen here, without asking computer_promotion. The pawn has to be replaced
    // before to_fen writes the board, or the next ply would start with a pawn on the last rank.
    if (mChess.m_bPromotion) {
      mChess.after_promotion(kQueen);
      mChess.m_bPromotion = 0;
      text += "=Q";
    }
    catches[side / kBlack] = mChess.m_nTopCatch;
    catches[other_colour(side) / kBlack] = mChess.m_nBottomCatch;
    // Plies 0 and 1 both print as move 1, ply 2 opens move 2. Mate is asked before check, so a
    // mating move is not labelled as a mere check.
    std::printf("%d. %s %s%s\n", ply / 2 + 1, side == kWhite ? "white" : "black", text.c_str(),
        mChess.m_bCheckMate ? " mate"
        : mChess.m_bCheck   ? " check"
                            : "");
    // Turned before the FEN is written, which must name the side that moves next. From here on
    // side is the one that has just been moved against: black to move and mated means that white
    // wins.
    side = other_colour(side);
    fen = to_fen(mChess, side);
    if (mChess.m_bCheckMate) {
      result = side == kBlack ? "white wins by checkmate" : "black wins by checkmate";
      break;
    }
    if (mChess.m_bStaleMate) {
      result = "draw by stalemate";
      break;
    }
    if (mChess.m_bDraw) {
      result = "draw by insufficient material";
      break;
    }
  }
  std::printf("result %s\n", result.c_str());
  print_board(mChess);
  std::printf("fen %s\n", fen.c_str());
  return 0;
}

// Reads a small player file whole: at most `limit` bytes are taken, so a
// longer file shows as one byte over. Only regular files: a device or a pipe
// named by mistake must not hang or flood the command.
bool read_small_file(const std::string& path, std::size_t limit, std::vector<unsigned char>* out, std::string* error) {
  // O_NONBLOCK lets the open of a pipe without a writer return at once. Otherwise the call would
  // wait there and never get to the file type check.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Asks the open descriptor, not the path, so the type checked is that of the very file that is
  // read even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = path + ": not a regular file";
    return false;
  }
  // With a limit of 30, a file of 30 bytes gives 30 and one of 500 gives 31, which tells the
  // caller's parser that it is too long.
  out->assign(limit + 1, 0);
  std::size_t got = 0;
  while (got < out->size()) {
    // A read may deliver less than asked, so the loop goes on until the buffer is full or 0 marks
    // the end of the file. A call interrupted by a signal is simply repeated.
    const ssize_t n = ::read(fd, out->data() + got, out->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out->resize(got);
  return true;
}

// True for a directory too. A path that cannot be looked up, for whatever reason, counts as
// absent.
bool file_exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

int cmd_pgn(const Options& o) {
  if (o.positional.size() != 1) return usage("pgn needs one record file");
  const std::string& path = o.positional[0];
  const auto slash = path.rfind('/');
  // Keeps the trailing slash: "save/gone.dat" gives "save/" and "gone.dat". A bare name gives an
  // empty folder, so the neighbouring files are looked up in the current one.
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

  std::vector<unsigned char> bytes;
  std::string error;
  std::vector<RecordEntry> entries;
  if (!read_small_file(path, kRecordFileBytes, &bytes, &error) ||
      !parse_record(bytes.data(), bytes.size(), &entries, &error)) {
    std::fprintf(stderr, "vellumor-engine: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }

  // The slot's description names the sides; without one the moves still
  // tell who had white.
  static const char* const kSlotFiles[kRecordSlots] = {"gone.dat", "gtwo.dat", "gthr.dat", "gfor.dat", "gfiv.dat",
      "gsix.dat"};
  // From 1..6 to an index, with -1 for no --slot. The loop then tries the file name: "gthr.dat"
  // gives 2. A renamed file stays at -1, and the description is skipped.
  int slot = static_cast<int>(o.slot) - 1;
  for (int s = 0; slot < 0 && s < kRecordSlots; ++s)
    if (base == kSlotFiles[s]) slot = s;
  RecordInfo info;
  const std::string infoPath = !o.info.empty() ? o.info : dir + "giboinfo.dat";
  // A file named with --info is tried even if it is missing, so that the user hears of it; the
  // default one is optional and its absence is passed over in silence.
  if (slot >= 0 && (!o.info.empty() || file_exists(infoPath))) {
    std::vector<unsigned char> desc;
    std::string why;
    if (!read_small_file(infoPath, kRecordInfoFileBytes, &desc, &why) ||
        !parse_record_info(desc.data(), desc.size(), slot, &info, &why)) {
      std::fprintf(stderr, "vellumor-engine: %s; the sides are told by the moves\n", why.c_str());
      // Back to the defaults, so that nothing from a failed parse gets into the game's headers.
      info = RecordInfo{};
    }
  }
  std::string nickname = o.nickname;
  // A nickname given on the command line wins over the file. An unreadable file costs a warning,
  // not the conversion.
  if (!o.hasNickname && file_exists(dir + "nickname.dat")) {
    std::vector<unsigned char> nick;
    std::string why;
    if (read_small_file(dir + "nickname.dat", 30, &nick, &why))
      nickname = nickname_from_bytes(nick.data(), nick.size());
    else std::fprintf(stderr, "vellumor-engine: %s\n", why.c_str());
  }

  PgnGame game;
  // The text is printed after the whole record has been converted, so a failure leaves stdout
  // empty.
  if (!record_to_pgn(mChess, entries, info, nickname, &game, &error)) {
    std::fprintf(stderr, "vellumor-engine: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::fputs(game.text.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(nullptr);
  const std::string cmd = argv[1];
  // The comma drops the 2 that usage returns: help that was asked for is a success, while a
  // missing command is not.
  if (cmd == "--help" || cmd == "-h") return usage(nullptr, stdout), 0;
  if (cmd == "--version") return std::printf("vellumor-engine %s\n", VELLUMOR_VERSION), 0;
  Options o;
  // Options are read before the command is looked up, so a bad option is reported first even when
  // the command is unknown.
  if (const int rc = parse_options(argc, argv, 2, &o)) return rc;
  if (cmd == "perft") return cmd_perft(o);
  if (cmd == "analyse") return cmd_analyse(o);
  if (cmd == "bench") return cmd_bench(o);
  if (cmd == "play") return cmd_play(o);
  if (cmd == "pgn") return cmd_pgn(o);
  if (cmd == "uci") return cmd_uci(o);
  return usage(("unknown command " + cmd).c_str());
}
