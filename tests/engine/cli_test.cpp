/*
 * Runs the built vellumor-engine program as a player or script would and checks its exit status,
 * standard output and standard error. Each test hands its arguments to run, which quotes them for
 * the shell, and takes the printed text apart with lines and the small is_ checkers. Statuses
 * carry meaning throughout: 0 is success, 2 a refused command or position, 1 a game file that
 * cannot be used. Refusals must leave standard output empty and explain themselves on standard
 * error.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct CliRun {
  // The exit code, or -1 when the program could not be started or did not end by a normal exit,
  // for example after a crash.
  int status;
  std::string out, err;
};

// Wraps a word in single quotes so the shell passes it on unchanged, spaces and slashes of a FEN
// included. A quote inside closes the string, adds an escaped quote and opens it again: a'b
// becomes 'a'\''b'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Standard output comes back through the pipe and standard error through a file, since popen
// carries only one stream. With empty input nothing is redirected, and the program keeps the
// test's own standard input.
CliRun run(const std::vector<std::string>& args, const std::string& input = "") {
  std::string cmd = quote(std::string(VELLUMOR_BINARY_DIR) + "/vellumor-engine");
  for (const auto& a : args) {
    cmd += ' ';
    cmd += quote(a);
  }
  const std::string inFile = ::testing::TempDir() + "vellumor_engine_cli_in_" + std::to_string(getpid()) + ".txt";
  if (!input.empty()) {
    std::ofstream(inFile) << input;
    cmd += " <" + quote(inFile);
  }
  // One file per process: ctest runs the cases of this suite side by side.
  const std::string errFile = ::testing::TempDir() + "vellumor_engine_cli_err_" + std::to_string(getpid()) + ".txt";
  cmd += " 2>";
  cmd += quote(errFile);
  CliRun r{-1, "", ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // pclose waits for the program to end, so the error file is complete before it is read below.
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream e(errFile);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  std::remove(errFile.c_str());
  if (!input.empty()) std::remove(inFile.c_str());
  return r;
}

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Checks the length first, so a short string is refused before its characters are looked at.
bool is_square(const std::string& s, size_t at) {
  return s.size() >= at + 2 && s[at] >= 'a' && s[at] <= 'h' && s[at + 1] >= '1' && s[at + 1] <= '8';
}
bool is_move_text(const std::string& s) { return s.size() == 4 && is_square(s, 0) && is_square(s, 2); }
bool is_number(const std::string& s, bool allowMinus) {
  // A minus sign only moves the start, so "-" alone has no digits left and is refused, as is an
  // empty string.
  size_t i = allowMinus && !s.empty() && s[0] == '-' ? 1 : 0;
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
// "12. white e2e4", optionally "=Q", then optionally " check" or " mate".
bool is_play_line(const std::string& l) {
  std::istringstream in(l);
  std::string num, side, move, extra, more;
  if (!(in >> num >> side >> move)) return false;
  if (num.size() < 2 || num.back() != '.' || !is_number(num.substr(0, num.size() - 1), false)) return false;
  if (side != "white" && side != "black") return false;
  // Cuts "e7e8=Q" down to "e7e8" for the common check. Any other promotion letter keeps its six
  // characters and fails there.
  if (move.size() == 6 && move.substr(4) == "=Q") move.resize(4);
  if (!is_move_text(move)) return false;
  // The closing word is optional, but if present it must be one of the two; anything after it
  // fails the line below.
  if (in >> extra && extra != "check" && extra != "mate") return false;
  return !(in >> more);
}

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
}  // namespace

TEST(EngineCli, Perft) {
  const CliRun r = run({"perft", "3", "--fen", kStart, "--bottom", "black"});
  // The board may be turned either way without changing the count: 8902 is the well-known number
  // of move sequences three half-moves deep from the starting position.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "perft 3 8902\n");
  EXPECT_EQ(run({"perft", "2", "--fen", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}).out, "perft 2 191\n");
}

TEST(EngineCli, AnalyseReportsTheSearch) {
  const CliRun r = run({"analyse", "--fen", kStart, "--difficulty", "4", "--seed", "5"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto l = lines(r.out);
  // One depth line, a line for each of the 20 opening moves, then the node count and the chosen
  // move, 23 in all.
  ASSERT_EQ(l.size(), 1u + 20u + 2u);
  EXPECT_EQ(l[0], "leafply 2");
  std::vector<std::string> roots;
  for (size_t i = 1; i <= 20; ++i) {
    EXPECT_EQ(l[i].rfind("root ", 0), 0u) << l[i];
    EXPECT_TRUE(
        l[i].size() > 10 && is_move_text(l[i].substr(5, 4)) && l[i][9] == ' ' && is_number(l[i].substr(10), true))
        << l[i];
    roots.push_back(l[i].substr(5, 4));
  }
  EXPECT_EQ(l[21].rfind("nodes ", 0), 0u);
  EXPECT_TRUE(is_number(l[21].substr(6), false) && l[21].substr(6) != "0") << l[21];
  ASSERT_EQ(l[22].rfind("chosen ", 0), 0u);
  const std::string chosen = l[22].substr(7);
  // The choice has to be one of the listed root moves.
  EXPECT_NE(std::find(roots.begin(), roots.end(), chosen), roots.end()) << chosen;
  // The seed fixes every random draw.
  EXPECT_EQ(run({"analyse", "--fen", kStart, "--difficulty", "4", "--seed", "5"}).out, r.out);
  // Captures change the depth.
  const CliRun late = run({"analyse", "--fen", kStart, "--difficulty", "0", "--captures", "12,3", "--seed", "1"});
  ASSERT_EQ(late.status, 0) << late.err;
  EXPECT_EQ(lines(late.out)[0], "leafply 1");
}

// Move texts read in the usual coordinates whichever way the engine's board is
// turned (the side to move always plays from the top).
TEST(EngineCli, AnalyseNamesMovesInBoardCoordinates) {
  struct Case {
    const char* fen;
    // Moves that must be among the roots, not the full list. Castling is written as the king's
    // two-square step, such as e1g1, and en passant as the pawn's move to the empty square, e5d6.
    std::vector<std::string> present;
  } cases[] = {
      {kStart, {"e2e4", "g1f3", "b1a3", "h2h3"}},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", {"e7e5", "g8f6", "b8a6", "h7h6"}},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1g1", "e1c1", "a1a8", "h1h8"}},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {"e8g8", "e8c8", "a8a1", "h8h1"}},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", {"e5d6", "e5e6"}},
  };
  for (const Case& c : cases) {
    const CliRun r = run({"analyse", "--fen", c.fen, "--difficulty", "3", "--seed", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> roots;
    for (const std::string& l : lines(r.out))
      if (l.rfind("root ", 0) == 0) roots.push_back(l.substr(5, 4));
    for (const std::string& m : c.present)
      EXPECT_NE(std::find(roots.begin(), roots.end(), m), roots.end()) << c.fen << ": " << m;
  }
}

TEST(EngineCli, RefusesBadInput) {
  // Each line has one thing wrong: a missing king or no pieces at all, text that is no FEN, a
  // depth of 0 or 8, a missing or unknown option value, a difficulty above 4, a single capture
  // count, or an unknown command.
  const std::vector<std::vector<std::string>> bad = {
      {"perft", "3", "--fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w - - 0 1"},
      {"perft", "3", "--fen", "not a fen"},
      {"perft", "8", "--fen", kStart},
      {"perft", "0", "--fen", kStart},
      {"perft", "3"},
      {"perft", "3", "--fen", kStart, "--bottom", "green"},
      {"analyse", "--fen", "8/8/8/8/8/8/8/8 w - - 0 1", "--difficulty", "1"},
      {"analyse", "--fen", kStart, "--difficulty", "5"},
      {"analyse", "--fen", kStart, "--difficulty", "1", "--captures", "3"},
      {"bench", "--difficulty", "x"},
      {"frobnicate"},
  };
  for (const auto& args : bad) {
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

TEST(EngineCli, PlayFinishesAGameAtEveryDifficulty) {
  for (int d = 0; d <= 4; ++d) {
    const CliRun r = run({"play", "--difficulty", std::to_string(d), "--seed", "11"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto l = lines(r.out);
    // Counts the leading move lines; each holds one side's move, so the limit of 200 applies to
    // single moves and not to pairs.
    size_t i = 0;
    while (i < l.size() && is_play_line(l[i])) ++i;
    EXPECT_GT(i, 0u);
    EXPECT_LE(i, 200u);
    ASSERT_LT(i, l.size());
    const std::vector<std::string> results = {"result white wins by checkmate", "result black wins by checkmate",
        "result draw by stalemate", "result draw by insufficient material", "result draw by the 200-move limit"};
    EXPECT_NE(std::find(results.begin(), results.end(), l[i]), results.end()) << l[i];
    // A draw by the limit is only true if all 200 moves were really played.
    if (l[i] == "result draw by the 200-move limit") {
      EXPECT_EQ(i, 200u);
    }
    // After i moves come the result, eight board rows with the line of file letters, and the FEN.
    // The letters are therefore nine lines below the result.
    ASSERT_EQ(l.size(), i + 1 + 9 + 1) << "the board and its FEN follow the result";
    EXPECT_EQ(l[i + 9], "   a b c d e f g h");
  }
}

// Positions no game can reach are refused before the engine answers wrongly
// (a king taken, a queen taken as if by en passant), whichever way the board
// is turned and by both commands that read a position.
TEST(EngineCli, RefusesPositionsNoGameCanReach) {
  struct Case {
    const char* fen;
    // The exact message expected, or a null pointer for the control position, which has to load so
    // that the king check is known not to refuse everything.
    const char* why;
  } cases[] = {
      {"4k3/8/8/3qP3/8/8/8/4K3 w - d6 0 1", "en-passant square d6 has no pawn that has just passed it"},
      {"4k3/8/8/8/3pB3/8/8/4K3 b - e3 0 1", "en-passant square e3 has no pawn that has just passed it"},
      {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", "en-passant square e6 has no pawn that has just passed it"},
      {"4k3/4p3/8/3pP3/8/8/8/4K3 w - e6 0 1", "en-passant square e6 has no pawn that has just passed it"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d5 0 1", "en-passant square d5 must be on rank 6 with white to move"},
      {"r3k2r/8/8/2pP4/8/8/8/R3K2R b Kq c6 0 1", "en-passant square c6 must be on rank 3 with black to move"},
      {"4k3/8/8/8/8/8/4q3/4K3 b - - 0 1", "the side not to move (white) is in check"},
      {"4k3/8/8/1B6/8/8/8/4K3 w - - 0 1", "the side not to move (black) is in check"},
      {"8/8/8/3kK3/8/8/8/8 w - - 0 1", "the kings stand next to each other"},
      {"8/8/4k3/8/8/8/8/4K3 w - - 0 1", nullptr},  // control: two rows apart
      {"8/8/8/8/8/8/3k4/4K3 b - - 0 1", "the kings stand next to each other"},
      {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "a pawn stands on rank 1, where no pawn can be"},
      {"p3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on rank 8, where no pawn can be"},
      {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right K needs the white king on e1 and a rook on h1"},
      {"4k3/8/8/8/8/8/8/R4K2 w Q - 0 1", "castling right Q needs the white king on e1 and a rook on a1"},
      {"r3k3/8/8/8/8/8/8/4K3 w k - 0 1", "castling right k needs the black king on e8 and a rook on h8"},
      {"1r2k3/8/8/8/8/8/8/4K3 w q - 0 1", "castling right q needs the black king on e8 and a rook on a8"},
      {"4k3/8/8/8/8/8/8/8 w - - 0 1", "the position needs exactly one king per side"},
  };
  for (const Case& c : cases) {
    // The same position goes through both board directions and both commands, so a check that
    // looked at the engine's turned board would give itself away.
    const std::vector<std::vector<std::string>> commands = {
        {"perft", "1", "--fen", c.fen},
        {"perft", "1", "--fen", c.fen, "--bottom", "black"},
        {"analyse", "--fen", c.fen, "--difficulty", "4", "--seed", "1"},
    };
    for (const auto& args : commands) {
      const CliRun r = run(args);
      if (!c.why) {
        EXPECT_EQ(r.status, 0) << c.fen << " " << args[0] << ": " << r.err;
        continue;
      }
      EXPECT_EQ(r.status, 2) << c.fen << " " << args[0];
      EXPECT_TRUE(r.out.empty()) << c.fen << " " << args[0] << ": " << r.out;
      // The whole error text is compared, so a position refused for a different reason than the
      // one listed fails too.
      EXPECT_EQ(r.err, std::string("vellumor-engine: ") + c.why + "\n") << c.fen << " " << args[0];
    }
  }
}

// What games do reach still loads, and the en-passant square and castling
// rights then change the count of moves.
TEST(EngineCli, AcceptsEnPassantAndCastlingThatGamesReach) {
  struct Case {
    const char* fen;
    const char* depth;
    const char* out;
  } cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "1", "perft 1 7\n"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "1", "perft 1 6\n"},
      {"rnbqkbnr/pppp1ppp/8/8/3pP3/8/PPP2PPP/RNBQKBNR b KQkq e3 0 1", "1", "perft 1 31\n"},
      {"rnbqkbnr/pppp1ppp/8/8/3pP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 1", "1", "perft 1 30\n"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "2", "perft 2 572\n"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "2", "perft 2 482\n"},
      // The side to move may be in check: one way out.
      {"4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", "1", "perft 1 1\n"},
  };
  for (const Case& c : cases) {
    // The count must not depend on which side the engine keeps at the bottom.
    for (const char* bottom : {"white", "black"}) {
      const CliRun r = run({"perft", c.depth, "--fen", c.fen, "--bottom", bottom});
      EXPECT_EQ(r.status, 0) << c.fen << ": " << r.err;
      EXPECT_EQ(r.out, c.out) << c.fen << " bottom " << bottom;
    }
  }
}

// Only moves that keep the own king safe count: a mated or stalemated side
// has pseudo-moves, but no answer to give.
TEST(EngineCli, AnalyseRefusesASideWithoutALegalMove) {
  struct Case {
    const char* fen;
    const char* why;
  } cases[] = {
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "the side to move has no legal move: checkmate"},
      {"7k/8/6QK/8/8/8/8/8 b - - 0 1", "the side to move has no legal move: stalemate"},
      {"8/8/8/8/8/1q6/2k5/K7 w - - 0 1", "the side to move has no legal move: stalemate"},
  };
  for (const Case& c : cases) {
    const CliRun r = run({"analyse", "--fen", c.fen, "--difficulty", "2", "--seed", "3"});
    EXPECT_EQ(r.status, 2) << c.fen;
    EXPECT_TRUE(r.out.empty()) << c.fen << ": " << r.out;
    EXPECT_EQ(r.err, std::string("vellumor-engine: ") + c.why + "\n") << c.fen;
  }
  // In check with one way out: that is the answer.
  const CliRun r = run({"analyse", "--fen", "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", "--difficulty", "2", "--seed", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The checking queen on e2 is unguarded, and taking her is White's only legal move.
  EXPECT_EQ(lines(r.out).back(), "chosen e1e2");
}

namespace {
// Writes raw bytes in binary mode and replaces any file of that name.
void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Fool's mate in the slot layout, black at the bottom: 1. f3 e5 2. g4 Qh4#.
std::vector<unsigned char> fools_mate_for_black() {
  std::vector<unsigned char> b(610, 0);
  // With the board turned, file h is 0 and rank 1 is 0. Qd8-h4 goes from file 4 to 0 and from row
  // 7 to 3, giving 0 * 10 + 4 = 4 and 3 * 10 + 7 = 37.
  const int x[4] = {22, 33, 11, 4}, y[4] = {21, 46, 31, 37};  // to * 10 + from, the board turned
  for (int i = 0; i < 4; ++i) {
    b[i] = static_cast<unsigned char>(x[i]);
    b[202 + i] = static_cast<unsigned char>(y[i]);
    b[404 + i] = 12;
  }
  b[606] = 4;
  return b;
}
}  // namespace

// The command finds the slot's description and the nickname beside the slot
// file, as they lie in the player's data folder.
TEST(EngineCli, PgnOfASlotInTheDataFolder) {
  const std::string dir = ::testing::TempDir() + "vellumor_pgn_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  write_file(dir + "/gthr.dat", fools_mate_for_black());
  // Two tables of 24 bytes, four bytes for each of six slots: names first, then descriptions. The
  // third slot's entries therefore start at byte 8 of each.
  std::vector<unsigned char> info(48, 0);
  // In the expected text 3 and 14 come out as the date 03.14, the 4 as the tournament's number and
  // 9 as Sheldor, the ninth name of the roster.
  const unsigned char name[4] = {3, 14, 20, 5}, desc[4] = {0, 6, 4, 9};
  std::copy(name, name + 4, info.begin() + 8);
  std::copy(desc, desc + 4, info.begin() + 24 + 8);
  write_file(dir + "/giboinfo.dat", info);
  // The nickname has a fixed length of 30 bytes, with zeros after the text.
  std::vector<unsigned char> nick(30, 0);
  std::string n = "Dana";
  std::copy(n.begin(), n.end(), nick.begin());
  write_file(dir + "/nickname.dat", nick);

  const std::string expected =
      "[Event \"Vellumor tournament 4\"]\n[Site \"?\"]\n[Date \"????.03.14\"]\n[Round \"?\"]\n"
      "[White \"Sheldor\"]\n[Black \"Dana\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n\n";
  CliRun r = run({"pgn", dir + "/gthr.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_TRUE(r.err.empty()) << r.err;

  // Under another name the slot is given; the nickname can be too.
  std::filesystem::copy_file(dir + "/gthr.dat", dir + "/game.dat");
  // The file name no longer tells the slot, so it is given; the nickname on the command line wins
  // over the one in the folder.
  r = run({"pgn", dir + "/game.dat", "--slot", "3", "--nickname", "Lee"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[Black \"Lee\"]"), std::string::npos) << r.out;

  // A description of another slot names other sides: the moves decide.
  r = run({"pgn", dir + "/game.dat", "--slot", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("slot 1 empty; the sides are told by the moves"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("[White \"?\"]\n[Black \"Dana\"]"), std::string::npos) << r.out;

  // Short, long, damaged, missing or not a file: refused, nothing printed.
  std::vector<unsigned char> bytes = fools_mate_for_black();
  // The full size is 610 bytes. This file stops at 300, and the next has 611, one too many.
  write_file(dir + "/short.dat", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 300));
  bytes.push_back(0);
  write_file(dir + "/long.dat", bytes);
  bytes = fools_mate_for_black();
  bytes[404 + 1] = 14;  // a pawn's step recorded as castling
  write_file(dir + "/gone.dat", bytes);
  // The empty name leaves just the folder's path, which covers the case of something that is not a
  // file.
  for (const std::string f : {"short.dat", "long.dat", "gone.dat", "missing.dat", ""}) {
    r = run({"pgn", dir + "/" + f});
    EXPECT_EQ(r.status, 1) << f;
    EXPECT_TRUE(r.out.empty()) << f << ": " << r.out;
    EXPECT_NE(r.err.find("vellumor-engine: " + dir + "/" + f + ": "), std::string::npos) << r.err;
  }
  // A missing file name or a slot that does not exist is a wrong command and gives 2, unlike the
  // unusable files above, which give 1.
  EXPECT_EQ(run({"pgn"}).status, 2);
  EXPECT_EQ(run({"pgn", dir + "/gthr.dat", "--slot", "7"}).status, 2);
  std::filesystem::remove_all(dir);
}

// The UCI engine plays what the game's computer plays: its bestmove is the
// move analyse chooses for the same position, difficulty and seed, whether
// the position comes as a FEN or as the moves that lead to it.
TEST(EngineCli, UciPlaysAsAnalyseChooses) {
  struct Case {
    const char* fen;
    // Where moves are given, the position is sent both ways, and both must lead to the same
    // answer. That includes the en-passant square, which f7f5 has to set as f6 just as the FEN
    // states it.
    const char* moves;  // from the start, reaching fen; nullptr when none do
  } cases[] = {
      {kStart, ""},
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2", "e2e4 e7e5 g1f3"},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e2e4 d7d5 e4e5 f7f5"},
      {"r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w KQkq - 4 8", nullptr},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", nullptr},
      {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", nullptr},    // the computer promotes
      {"8/8/4k3/8/2p5/8/1P3K2/8 w - - 0 1", nullptr},  // few pieces: deeper search
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", nullptr},
  };
  int promotions = 0;
  for (const Case& c : cases) {
    for (int d = 0; d <= 4; ++d) {
      for (const char* seed : {"3", "40"}) {
        const CliRun a = run({"analyse", "--fen", c.fen, "--difficulty", std::to_string(d), "--seed", seed});
        ASSERT_EQ(a.status, 0) << c.fen << ": " << a.err;
        // Drops the seven characters of "chosen " and keeps the move.
        const std::string chosen = lines(a.out).back().substr(7);
        // A fifth character is the promotion letter, so this counts how often the computer
        // promoted.
        promotions += chosen.size() == 5;
        std::string setup = "uci\nsetoption name Difficulty value " + std::to_string(d) +
                            "\nsetoption name Seed value " + seed + "\nisready\n";
        std::vector<std::string> positions = {std::string("position fen ") + c.fen};
        if (c.moves) positions.push_back(std::string("position startpos moves ") + c.moves);
        for (const std::string& p : positions) {
          // The clock times are sent as a chess program would send them, yet the answer must still
          // be the one analyse gave without any clock. The final quit ends the program, so that
          // run can return.
          const CliRun u = run({"uci"}, setup + p + "\ngo wtime 60000 btime 60000\nquit\n");
          ASSERT_EQ(u.status, 0) << u.err;
          EXPECT_EQ(lines(u.out).back(), "bestmove " + chosen) << p << " difficulty " << d << " seed " << seed;
        }
      }
    }
  }
  // Makes sure that the promotion notation was really compared at least once, instead of passing
  // because no promotion was ever chosen.
  EXPECT_GT(promotions, 0);
}
