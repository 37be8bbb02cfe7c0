package com.Parnuvo.chess.zolt;

import java.util.ArrayList;
import java.util.List;

/**
 * A host that offers none of the game's calls, and two with the wrong
 * signature: every call must do nothing and leave no exception behind.
 */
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

    public static void doPieceMove(int a, int b, int c) { calls.add("doPieceMove/3"); }
    public static void doFullAdView(long kind) { calls.add("doFullAdView/J"); }
    // Throws: the game must not be left with the exception pending.
    public static void doHome() { throw new IllegalStateException("host failure"); }
}
