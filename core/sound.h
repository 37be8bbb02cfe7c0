#pragma once
// The game's music and effects, respecting the two volume settings
// (m_fBgmVolume, m_fEftVolume): a volume of 0 or less switches its channel off.
#include <string>

// Loads every effect the game plays, once, at start-up.
void preloadEffect();
// Starts the looping track unless music already plays (a scene that wants
// another track stops the music first); sets the music volume either way.
void playBackgroundMusic(const std::string& file);
// Stops the music, keeping its data.
void stopBackgroundMusic();
// Plays an effect once at the effects volume.
void playEffect(const std::string& file);
// Stops every effect.
void stopEffect();
