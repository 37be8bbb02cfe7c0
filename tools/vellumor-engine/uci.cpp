/*
 * Answers UCI commands from one stream on another. run_uci reads bounded lines and passes each to
 * Uci::command, which finishes its work before the next line is read. Between commands the
 * position is kept as a FEN with its side to move, and go hands that to computer_move, so the
 * shared engine board may be overwritten freely. A best move is stored first and sent by
 * release_best, at once or when an infinite search is stopped.
 */
#include "tools/vellumor-engine/uci.h"

#include "tools/vellumor-engine/parse_number.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codes.h"
#include "engine/mchess.h"
#include "engine/position.h"
#include "tools/vellumor-engine/computer_move.h"

namespace {

const char kStartFen[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// A longer line is no command a GUI sends (a game's moves fit many times).
constexpr std::size_t kMaxLine = 1 << 16;
constexpr int kDefaultDifficulty = 2;

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char above 127 may have.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Outside text echoed in an answer: short, and printable ASCII only.
std::string echo(const std::string& s) {
  std::string out = s.substr(0, 64);
  for (char& c : out)
    if (c < 0x20 || c > 0x7e) c = '?';
  return out;
}

// One line, at most kMaxLine characters kept; false at the end of the input.
bool read_line(std::istream& in, std::string* line) {
  line->clear();
  // Tells an empty line from the end of the input. A last line without a newline is still
  // returned; the call after it gives false.
  bool any = false;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    // The surplus of a long line is read and dropped; if reading stopped here, the rest would come
    // back as a new command.
    if (line->size() < kMaxLine) line->push_back(static_cast<char>(c));
  }
  return any;
}

class Uci {
public:
  explicit Uci(std::ostream& out) : out_(out) {}

  // False once the engine is to stop.
  bool command(const std::string& line);
  // The input has ended: a held answer is still given.
  void finish() { release_best(); }

private:
  // Flushed line by line, because a GUI on the other end of a pipe waits for the answer.
  void say(const std::string& s) { out_ << s << '\n' << std::flush; }
  void info(const std::string& s) { say("info string " + s); }
  void set_option(std::istringstream& in);
  void position(std::istringstream& in);
  void go(std::istringstream& in);
  void release_best();

  std::ostream& out_;
  std::string fen_ = kStartFen;
  int side_ = kWhite;
  long difficulty_ = kDefaultDifficulty;
  long seed_ = -1;
  std::string heldBest_;  // a bestmove held back until "stop" ends an infinite search
};

bool Uci::command(const std::string& raw) {
  std::string line = raw;
  std::replace(line.begin(), line.end(), '\t', ' ');
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::istringstream in(line);
  std::string cmd;
  if (!(in >> cmd)) return true;
  if (cmd == "uci") {
    say("id name Vellumor");
    say("id author the Vellumor developers");
    say("option name Difficulty type spin default " + std::to_string(kDefaultDifficulty) + " min 0 max 4");
    say("option name Seed type spin default -1 min -1 max 2147483647");
    say("uciok");
  } else if (cmd == "isready") {
    say("readyok");
  } else if (cmd == "ucinewgame") {
    // An answer still held belongs to the old position and has to go out before that is replaced.
    release_best();
    fen_ = kStartFen;
    side_ = kWhite;
  } else if (cmd == "setoption") {
    set_option(in);
  } else if (cmd == "position") {
    release_best();
    position(in);
  } else if (cmd == "go") {
    release_best();
    go(in);
  } else if (cmd == "stop" || cmd == "ponderhit") {
    release_best();
  } else if (cmd == "quit") {
    release_best();
    return false;
  } else if (cmd == "debug" || cmd == "register") {
    // Nothing to switch or to register.
  } else {
    info("unknown command: " + echo(cmd));
  }
  return true;
}

// Collects all words after "name" and after "value", joined by single spaces, so either may have
// several. A value out of range is reported and the old setting stays.
void Uci::set_option(std::istringstream& in) {
  std::string word, name, value;
  std::string* into = nullptr;
  while (in >> word) {
    if (word == "name") into = &name;
    else if (word == "value") into = &value;
    else if (into) *into += (into->empty() ? "" : " ") + word;
  }
  long v = 0;
  if (lower(name) == "difficulty") {
    if (parse_long(value, 0, 4, &v)) difficulty_ = v;
    else info("Difficulty must be 0..4");
  } else if (lower(name) == "seed") {
    if (parse_long(value, -1, 2147483647L, &v)) seed_ = v;
    else info("Seed must be -1..2147483647");
  } else {
    info("no such option: " + echo(name));
  }
}

// Works on local copies and stores them at the end: a refused position leaves the previous one in
// force, while a bad move keeps the moves before it.
void Uci::position(std::istringstream& in) {
  std::string word, fen;
  if (!(in >> word)) return info("position needs startpos or fen");
  bool hasMoves = false;
  if (word == "startpos") {
    fen = kStartFen;
    if (in >> word) {
      if (word != "moves") return info("position takes its moves after 'moves'");
      hasMoves = true;
    }
  } else if (word == "fen") {
    for (int fields = 0; in >> word; ++fields) {
      // Asked before the field count, so "moves" may follow the sixth field. A FEN with fewer
      // fields gets through to load_fen, which decides on it.
      if (word == "moves") {
        hasMoves = true;
        break;
      }
      if (fields == 6) return info("a FEN has six fields");
      fen += (fen.empty() ? "" : " ") + word;
    }
  } else {
    return info("position needs startpos or fen");
  }

  MChess& e = mChess;
  std::string error;
  int side = kWhite;
  if (!load_fen(e, fen, kWhite, &side, &error) || !check_reachable(e, side, &error))
    return info("position refused: " + error);
  fen = to_fen(e, side);
  // Each move is checked against the position it is played in; the position
  // stops before a move that is not legal there.
  for (std::string mv; hasMoves && in >> mv;) {
    mv = lower(mv);
    MMove legal[256];
    const int n = legal_moves(e, side, legal);
    const MMove* found = nullptr;
    for (int i = 0; i < n; ++i)
      if (move_text(e, legal[i]) == mv.substr(0, 4)) found = &legal[i];
    // Must be read before do_move, while the pawn is still on its starting square. Rows 0 and 7
    // are the two last ranks, so one test serves both colours.
    const bool promotes = found && kind_of(MChess::m_pan[found->m_nFromY][found->m_nFromX].m_nType) == kPawn &&
                          (found->m_nToY == 0 || found->m_nToY == 7);
    // For "e7e8r" the index is 1, and kQueen + 1 below is the rook. A promotion without a letter
    // is refused, and so is "e2e4q", where a letter has no place.
    const std::size_t letter = mv.size() == 5 ? std::string("qrbn").find(mv[4]) : std::string::npos;
    if (!found || (promotes ? letter == std::string::npos : mv.size() != 4)) {
      info("move " + echo(mv.substr(0, 16)) + " is not legal here; the position stops before it");
      break;
    }
    e.do_move(MChess::m_pan, *found, true);
    if (promotes) MChess::m_pan[found->m_nToY][found->m_nToX].m_nType = side + kQueen + static_cast<int>(letter);
    side = other_colour(side);
    fen = to_fen(e, side);
  }
  fen_ = fen;
  side_ = side;
}

void Uci::go(std::istringstream& in) {
  // The computer's search has a fixed depth: clocks and limits change nothing.
  bool infinite = false;
  for (std::string word; in >> word;) infinite |= word == "infinite" || word == "ponder";
  ComputerMove best;
  std::string error;
  // The null move of UCI. It is sent when the search is refused, because a GUI waits for a
  // bestmove after every go.
  std::string move = "0000";
  if (computer_move(fen_, static_cast<int>(difficulty_), seed_, nullptr, &best, &error)) {
    move = best.move;
    // Scores are black's, a pawn counting 200.
    const int score = side_ == kBlack ? best.score : -best.score;
    std::string line = "info depth " + std::to_string(8 - best.leafPly) + " nodes " + std::to_string(best.nodes);
    // Halved to centipawns: with white to move, -200 turns into 200 and is sent as cp 100. From
    // 90000 up, in either direction, no score is given.
    if (score > -90000 && score < 90000) line += " score cp " + std::to_string(score / 2);
    say(line + " pv " + move);
  } else {
    info(error);
  }
  heldBest_ = "bestmove " + move;
  if (!infinite) release_best();
}

// Emptying the text makes a second call do nothing, so each go is answered by exactly one
// bestmove.
void Uci::release_best() {
  if (heldBest_.empty()) return;
  say(heldBest_);
  heldBest_.clear();
}

}  // namespace

void run_uci(std::istream& in, std::ostream& out) {
  Uci uci(out);
  for (std::string line; read_line(in, &line);)
    if (!uci.command(line)) return;
  uci.finish();
}
