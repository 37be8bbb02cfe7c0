#pragma once
// Registers the match with the headless driver: the scene "ChessGame", the
// "wait-computer" predicates, and the script commands "play-move" (the
// player's side taps a sound legal move, or the queen in a promotion) and
// "expect-record N".
void registerMatchDriverHooks();
