#pragma once
// Registers the match with the headless driver: the scene "ChessGame", the
// "wait-computer" predicates, and the script commands "play-move" (the
// player's side taps a sound legal move, or the queen in a promotion),
// "think" (frames at the window's pace until the computer's move is taken,
// failing if one of them lasted longer than a frame interval) and
// "random-seed N" (the random choices as if the clock stood at N) and
// "expect-record N" (the move record holds at least N moves) and
// "expect-position PLACEMENT" (the pieces stand as the FEN field says). Once the game
// is over, "play-move" and "think" do nothing.
void registerMatchDriverHooks();
