package com.Parnuvo.chess.zolt;

import java.util.ArrayList;
import java.util.List;

/** Test double of the host: every method of the table, recording its call. */
public final class Vellumor {
    private Vellumor() {}

    public static final List<String> calls = new ArrayList<>();

    public static native void doneGooPlayMessage(byte[] message);
    public static native void doneGooPlayOtherScore(byte[] message, int a, int b);
    public static native void doneGooPlayWinLose(int wins, int losses);
    public static native void doneCountryCode(int code);
    public static native void doneLanguageCode(int language);
    public static native void doneGamePause();
    public static native void doneMiddleAdLoc(int location);
    public static native void doneFreeCharge(int rings);

    private static void record(String name, Object... args) {
        StringBuilder s = new StringBuilder(name);
        for (Object a : args) s.append(' ').append(a instanceof Boolean ? ((Boolean) a ? "1" : "0") : a);
        synchronized (calls) { calls.add(s.toString()); }
    }

    public static void doAdView(boolean show) { record("doAdView", show); }
    public static void doViewBanner() { record("doViewBanner"); }
    public static void doMiddleAdView(boolean show) { record("doMiddleAdView", show); }
    public static void doFullAdView(int kind) { record("doFullAdView", kind); }
    public static void doHome() { record("doHome"); }
    public static void doShare() { record("doShare"); }
    public static void doGooPlayLogIn() { record("doGooPlayLogIn"); }
    public static void doGooPlayLogOut() { record("doGooPlayLogOut"); }
    public static void doLeaderboards() { record("doLeaderboards"); }
    public static void doAchievement() { record("doAchievement"); }
    public static void doSelectPlayers() { record("doSelectPlayers"); }
    public static void doInvitationInbox() { record("doInvitationInbox"); }
    public static void doMultiPlayRoomEnter() { record("doMultiPlayRoomEnter"); }
    public static void doBroadCastStart() { record("doBroadCastStart"); }
    public static void doPieceMove(int a, int b, int c, int d) { record("doPieceMove", a, b, c, d); }
    public static void doPromotion(int kind) { record("doPromotion", kind); }
    public static void doReMutlPlayStart() { record("doReMutlPlayStart"); }
    public static void doMutiPlayResult(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8,
                                        int a9, int a10, int a11, int a12, int a13, boolean z1,
                                        boolean z2, boolean z3) {
        record("doMutiPlayResult", a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, z1, z2, z3);
    }
    public static void doMutlPlayEnd() { record("doMutlPlayEnd"); }
    public static void doMultiPlayDelayEnd() { record("doMultiPlayDelayEnd"); }
}
