/*
 * Defines the global match variables and gives each its starting value.
 */
#include "engine/mchess.h"

int m_uStone = kWhite;
int m_eStone = kBlack;
int m_nFirst = 1;
int m_curturn = 1;
unsigned char m_bPtop = 0;
int m_nDiff = 0;
int m_nWin = 0;
int m_curstone = 0;
int m_aCatched[kPieceCodes] = {};
