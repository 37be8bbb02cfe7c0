#pragma once
// The game's computer player for other chess programs, over the UCI protocol,
// with the options Difficulty (0..4) and Seed (-1: the clock, as in the game).
#include <istream>
#include <ostream>

// Answers the commands read from in until "quit" or the end of the input.
// A line it cannot use is answered with an info string and changes nothing.
void run_uci(std::istream& in, std::ostream& out);
