import com.Parnuvo.chess.zolt.Vellumor;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Runs the game's library in a real JVM against a test double of the host
 * class. Usage: BridgeCheck full|bare|threads. Exits 1 on any failure.
 */
public final class BridgeCheck {
    // Native side, in the probe library (tests only).
    static native void reset(String dataDir);
    /** Makes every host call of the table; returns how many left an exception pending. */
    static native int callEveryHostMethod();
    static native int callMiddleAdView(boolean show);
    /** The mailbox and the globals the callbacks write, see G_* below. */
    static native int[] globals();
    /** Fresh defaults, then the profile file read back; false when it cannot be read. */
    static native boolean reloadProfile();
    static native int pauseNotices();
    /** Polls the mailbox like the game's timers until count messages were taken; returns the bad ones. */
    static native int pollMessages(int count);
    static native int taken();

    static final int G_ACK = 13, G_GOOPLAY = 14, G_WIN = 15, G_LOSE = 16, G_MIDDLE = 17, G_KOR = 18,
                     G_RINGFLAG = 19, G_COUNTRY = 20, G_VIB = 21, G_RING = 22;

    static final List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    static void checkEq(Object want, Object got, String what) {
        check(want.equals(got), what + ": want " + want + ", got " + got);
    }

    static byte[] box(int[] g) {
        byte[] b = new byte[13];
        for (int i = 0; i < 13; i++) b[i] = (byte) g[i];
        return b;
    }

    static byte[] bytes(int... v) {
        byte[] b = new byte[v.length];
        for (int i = 0; i < v.length; i++) b[i] = (byte) v[i];
        return b;
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("vellumor");
        System.loadLibrary("vellumor_bridge_probe");
        Path dir = Files.createTempDirectory("vellumor-jvm");
        reset(dir.toString());
        switch (args[0]) {
            case "full": full(dir); break;
            case "bare": bare(); break;
            case "threads": threads(); break;
            default: throw new IllegalArgumentException(args[0]);
        }
        for (String f : failures) System.err.println("FAILED: " + f);
        System.out.println(failures.isEmpty() ? "OK " + args[0] : failures.size() + " failures");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void full(Path dir) {
        checkEq(0, callEveryHostMethod(), "exceptions pending after host calls");
        List<String> want = List.of(
            "doAdView 1", "doAdView 0", "doViewBanner", "doFullAdView 40", "doHome", "doShare",
            "doGooPlayLogIn", "doGooPlayLogOut", "doLeaderboards", "doAchievement", "doSelectPlayers",
            "doInvitationInbox", "doMultiPlayRoomEnter", "doBroadCastStart", "doPieceMove 7 6 -5 10",
            "doPromotion 3", "doReMutlPlayStart",
            "doMutiPlayResult 101 -102 103 104 105 106 107 108 109 110 111 112 2147483647 1 0 1",
            "doMutlPlayEnd", "doMultiPlayDelayEnd");
        checkEq(want, new ArrayList<>(Vellumor.calls), "host calls");

        // The middle advert reaches the host only once a location was reported.
        Vellumor.calls.clear();
        callMiddleAdView(true);
        checkEq(List.of(), new ArrayList<>(Vellumor.calls), "middle advert before a location");
        Vellumor.doneMiddleAdLoc(90);
        checkEq(90, globals()[G_MIDDLE], "middle advert location");
        callMiddleAdView(true);
        callMiddleAdView(false);
        checkEq(List.of("doMiddleAdView 1", "doMiddleAdView 0"), new ArrayList<>(Vellumor.calls), "middle advert");

        // Each callback changes exactly its own globals.
        int[] before = globals();
        Vellumor.doneGooPlayMessage(bytes('g', 1));
        int[] g = globals();
        checkEq(Arrays.toString(bytes('g', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)), Arrays.toString(box(g)), "short message padded");
        checkEq(1, g[G_GOOPLAY], "sign-in from 'g'");
        checkEq(1, g[G_ACK], "message flag");
        unchangedExcept(before, g, 0, 1, G_ACK, G_GOOPLAY);

        byte[] longMsg = new byte[40];
        for (int i = 0; i < longMsg.length; i++) longMsg[i] = (byte) (i + 1);
        Vellumor.doneGooPlayMessage(longMsg);
        checkEq(Arrays.toString(Arrays.copyOf(longMsg, 13)), Arrays.toString(box(globals())), "long message cut");
        checkEq(1, globals()[G_GOOPLAY], "only 'g' changes the sign-in state");
        Vellumor.doneGooPlayMessage(null);
        checkEq(Arrays.toString(new byte[13]), Arrays.toString(box(globals())), "null message is empty");

        Vellumor.doneGooPlayMessage(bytes('m', 1, 2, 3, 4, 5));
        Vellumor.doneGooPlayOtherScore(bytes('g', 0, 9, 9), 5, 6);
        g = globals();
        checkEq(Arrays.toString(bytes('g', 0, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0)), Arrays.toString(box(g)), "other score bytes");
        checkEq(1, g[G_GOOPLAY], "other score leaves the sign-in state");

        before = globals();
        Vellumor.doneGooPlayWinLose(7, 8);
        g = globals();
        checkEq(7, g[G_WIN], "wins");
        checkEq(8, g[G_LOSE], "losses");
        unchangedExcept(before, g, G_WIN, G_LOSE);

        before = globals();
        Vellumor.doneCountryCode(1);
        g = globals();
        checkEq(1, g[G_KOR], "country 1 is Korea");
        unchangedExcept(before, g, G_KOR);
        Vellumor.doneCountryCode(82);
        checkEq(0, globals()[G_KOR], "country 82 is not");

        before = globals();
        checkEq(1, before[G_VIB], "first run");
        Vellumor.doneLanguageCode(2);
        g = globals();
        checkEq(2, g[G_COUNTRY], "language on the first run");
        checkEq(0, g[G_VIB], "first-run flag cleared");
        unchangedExcept(before, g, G_COUNTRY, G_VIB);
        Vellumor.doneLanguageCode(0);
        checkEq(2, globals()[G_COUNTRY], "second language ignored");

        before = globals();
        int notices = pauseNotices();
        Vellumor.doneGamePause();
        checkEq(notices + 1, pauseNotices(), "pause posts gameinmenu");
        unchangedExcept(before, globals());

        before = globals();
        Vellumor.doneFreeCharge(100);
        g = globals();
        checkEq(before[G_RING] + 100, g[G_RING], "free rings added");
        checkEq(1, g[G_RINGFLAG], "ring flag");
        unchangedExcept(before, g, G_RING, G_RINGFLAG);

        // Both survive in the profile file.
        check(reloadProfile(), "profile file readable");
        g = globals();
        checkEq(before[G_RING] + 100, g[G_RING], "rings saved");
        checkEq(2, g[G_COUNTRY], "language saved");
        checkEq(0, g[G_VIB], "first-run flag saved");
    }

    static void unchangedExcept(int[] before, int[] after, int... allowed) {
        for (int i = 0; i < before.length; i++) {
            final int idx = i;
            if (Arrays.stream(allowed).anyMatch(a -> a == idx)) continue;
            checkEq(before[i], after[i], "global " + i + " untouched");
        }
    }

    static void bare() {
        checkEq(0, callEveryHostMethod(), "exceptions pending after missing host methods");
        Vellumor.doneMiddleAdLoc(90);
        checkEq(0, callMiddleAdView(true), "exceptions pending after a missing middle advert");
        checkEq(List.of(), Vellumor.calls, "methods with the wrong signature called");
        // The bridge still works after all that.
        Vellumor.doneGooPlayMessage(bytes('w'));
        checkEq((int) 'w', globals()[0], "message after missing methods");
    }

    static void threads() throws InterruptedException {
        final int n = 3000;
        Thread host = new Thread(() -> {
            for (int i = 0; i < n; i++) {
                while (taken() < i) Thread.onSpinWait();
                byte[] m = new byte[13];
                m[0] = 'm';
                for (int b = 1; b < 13; b++) m[b] = (byte) ((i * 7 + b) & 0x7f);
                Vellumor.doneGooPlayMessage(m);
            }
        }, "host");
        host.start();
        checkEq(0, pollMessages(n), "messages torn or lost");
        host.join();
    }
}
