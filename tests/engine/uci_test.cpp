#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/vellumor-engine/uci.h"

namespace {

std::vector<std::string> exchange(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  run_uci(in, out);
  std::vector<std::string> lines;
  std::istringstream o(out.str());
  for (std::string l; std::getline(o, l);) lines.push_back(l);
  return lines;
}

std::string last_best(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->rfind("bestmove ", 0) == 0) return *it;
  return "";
}

const char* const kSetUp = "setoption name Difficulty value 1\nsetoption name Seed value 8\n";

}  // namespace

TEST(Uci, Handshake) {
  const auto l = exchange("uci\nisready\nquit\nisready\n");
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "id name Vellumor");
  EXPECT_EQ(l[1].rfind("id author ", 0), 0u);
  EXPECT_EQ(l[2], "option name Difficulty type spin default 2 min 0 max 4");
  EXPECT_EQ(l[3], "option name Seed type spin default -1 min -1 max 2147483647");
  EXPECT_EQ(l[4], "uciok");
  EXPECT_EQ(l[5], "readyok");  // and nothing after quit
}

// A line the engine cannot use is answered, or passed over, and leaves the
// position and the options as they were: the next search gives the same move.
TEST(Uci, MalformedLinesChangeNothing) {
  const std::string base = std::string(kSetUp) + "position startpos moves e2e4 c7c5\n";
  const std::string expected = last_best(exchange(base + "go\n"));
  ASSERT_EQ(expected.size(), 13u) << expected;
  struct Case {
    std::string line;
    const char* answer;  // the start of the info string, or nullptr for none
  } cases[] = {
      {"frobnicate", "info string unknown command: frobnicate"},
      {"position", "info string position needs startpos or fen"},
      {"position middlegame", "info string position needs startpos or fen"},
      {"position fen", "info string position refused: FEN needs"},
      {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "info string position refused: the position needs exactly one king"},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 9", "info string a FEN has six"},
      {"position startpos e2e4", "info string position takes its moves after 'moves'"},
      {"setoption name Difficulty value 5", "info string Difficulty must be 0..4"},
      {"setoption name Difficulty value", "info string Difficulty must be 0..4"},
      {"setoption name Seed value -2", "info string Seed must be"},
      {"setoption name Seed value 99999999999999999999", "info string Seed must be"},
      {"setoption name Hash value 16", "info string no such option: Hash"},
      {"setoption", "info string no such option: "},
      {"", nullptr},
      {"   \t  ", nullptr},
      {"debug on", nullptr},
      {"stop", nullptr},
      {std::string("\x01\xff\x80 go"), "info string unknown command: ???"},
      {std::string(200000, 'x'), "info string unknown command: xxxx"},
  };
  for (const Case& c : cases) {
    const auto l = exchange(base + c.line + "\ngo\n");
    ASSERT_FALSE(l.empty()) << c.line.substr(0, 40);
    EXPECT_EQ(l.back(), expected) << c.line.substr(0, 40);
    const std::size_t infos = l.size() - 2;  // the search's info line and its bestmove
    if (!c.answer) {
      EXPECT_EQ(infos, 0u) << c.line;
    } else {
      ASSERT_EQ(infos, 1u) << c.line.substr(0, 40);
      EXPECT_EQ(l[0].rfind(c.answer, 0), 0u) << l[0];
      EXPECT_LT(l[0].size(), 200u);
    }
  }
}

TEST(Uci, MovesArePlayedUntilOneIsNotLegal) {
  // The knight's move is legal only after e5: stopping before it differs.
  const std::string after = last_best(exchange(std::string(kSetUp) + "position startpos moves e2e4 e7e5\ngo\n"));
  const auto cut = exchange(std::string(kSetUp) + "position startpos moves e2e4 e7e5 e1e3 g1f3\ngo\n");
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0], "info string move e1e3 is not legal here; the position stops before it");
  EXPECT_EQ(cut.back(), after);
  // A promotion needs its piece; castling is the king's move.
  const char* promote = "position fen 4k3/1P6/8/8/8/8/8/4K2R w K - 0 1 moves b7b8";
  EXPECT_EQ(exchange(std::string(kSetUp) + promote + "\n")[0],
      "info string move b7b8 is not legal here; the position stops before it");
  for (const char* ok : {"position fen 4k3/1P6/8/8/8/8/8/4K2R w K - 0 1 moves b7b8n e8e7 e1g1",
           "position fen 4k3/1P6/8/8/8/8/8/4K2R w K - 0 1 moves B7B8R"})
    EXPECT_EQ(exchange(std::string(kSetUp) + ok + "\n").size(), 0u) << ok;
}

// An infinite search holds its answer until it is stopped; the side to move
// without a move answers the null move.
TEST(Uci, InfiniteSearchAndNoMove) {
  const auto l = exchange(std::string(kSetUp) + "position startpos\ngo infinite\nisready\nstop\n");
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].rfind("info depth ", 0), 0u) << l[0];
  EXPECT_EQ(l[1], "readyok");
  EXPECT_EQ(l[2].rfind("bestmove ", 0), 0u);
  // Ended by the end of the input too.
  EXPECT_EQ(exchange(std::string(kSetUp) + "position startpos\ngo infinite\n").back().rfind("bestmove ", 0), 0u);
  for (const char* mate : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "7k/8/6QK/8/8/8/8/8 b - - 0 1"}) {
    const auto m = exchange(std::string("position fen ") + mate + "\ngo\n");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].rfind("info string the side to move has no legal move", 0), 0u) << m[0];
    EXPECT_EQ(m[1], "bestmove 0000");
  }
}
