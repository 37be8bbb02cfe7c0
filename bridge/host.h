#pragma once
// Calls into the host application (the Java activity class
// "com/Parnuvo/chess/zolt/Vellumor"). Each one looks up a static method by
// name and JNI signature when it is made; with no Java VM, or when the host
// lacks the method, the call does nothing. Call them from the main thread.

// Banner advert: true shows it.
void doAdView(bool bShow);
void doViewBanner();
// Middle advert; no host call at all unless the host reported a location
// (m_nMiddleAdLoc > 0).
void doMiddleAdView(bool bShow);
// Full-screen advert. The argument is ignored: the host always receives 40.
void doFullAdView(int nIgnored = 0);
// The maker's other products.
void doHome();
void doShare();

// Online services.
void doGooPlayLogIn();
void doGooPlayLogOut();
void doLeaderboards();
void doAchievement();
void doSelectPlayers();
void doInvitationInbox();
void doMultiPlayRoomEnter();
void doBroadCastStart();

// The local move as the opponent sees it (already mirrored by the caller),
// or (10, 10, 10, 10) when the local player's time ran out.
void doPieceMove(int nFromX, int nFromY, int nToX, int nToY);
void doPromotion(int nKind);
void doReMutlPlayStart();
// The game report: thirteen counts and three flags, in the match's order.
void doMutiPlayResult(int nWin, int nLose, int nCheck, int nPawn, int nKnight, int nBishop, int nRook, int nQueen,
    int nEnpassant, int nCastle, int nPromote, int nStale, int nDraw, bool bAllTaken, bool bAllLost, bool bQuickWin);
void doMutlPlayEnd();
void doMultiPlayDelayEnd();

// A new match has begun (a rebuilt one does not count). The desktop host
// reads the count to pay its ring grant at most once per match.
void noteMatchBegun();
int matchesBegun();
