import com.Parnuvo.chess.zolt.Vellumor;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Runs the game's library in a real JVM against a test double of the host
 * class. Usage: BridgeCheck full|bare|threads. Exits 1 on any failure.
 */
public final class BridgeCheck {
    static void check(boolean ok, String what) { Probe.check(ok, what); }

    static void checkEq(Object want, Object got, String what) { Probe.checkEq(want, got, what); }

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
        Probe.start();
        switch (args[0]) {
            case "full": full(); break;
            case "bare": bare(); break;
            case "threads": threads(); break;
            case "callbacks": callbacks(); break;
            default: throw new IllegalArgumentException(args[0]);
        }
        System.exit(Probe.finish(args[0]));
    }

    static void full() {
        checkEq(0, Probe.callEveryHostMethod(), "exceptions pending after host calls");
        List<String> want = List.of(
            "doAdView 1", "doAdView 0", "doViewBanner", "doFullAdView 40", "doHome", "doShare",
            "doGooPlayLogIn", "doGooPlayLogOut", "doLeaderboards", "doAchievement", "doSelectPlayers",
            "doInvitationInbox", "doMultiPlayRoomEnter", "doBroadCastStart", "doPieceMove 7 6 -5 10",
            "doPromotion 3", "doReMutlPlayStart",
            "doMutiPlayResult 101 -102 103 104 105 106 107 108 109 110 111 112 2147483647 1 0 1",
            "doMutlPlayEnd", "doMultiPlayDelayEnd");
        checkEq(want, new ArrayList<>(Vellumor.calls), "host calls");

        Vellumor.calls.clear();
        checkEq(0, Probe.callFromNativeThread(), "native thread attached");
        checkEq(List.of("doPieceMove 1 2 3 4"), new ArrayList<>(Vellumor.calls), "call from a native thread");

        // The middle advert reaches the host only once a location was reported.
        Vellumor.calls.clear();
        Probe.callMiddleAdView(true);
        checkEq(List.of(), new ArrayList<>(Vellumor.calls), "middle advert before a location");
        Vellumor.doneMiddleAdLoc(90);
        checkEq(90, Probe.globals()[Probe.G_MIDDLE], "middle advert location");
        Probe.callMiddleAdView(true);
        Probe.callMiddleAdView(false);
        checkEq(List.of("doMiddleAdView 1", "doMiddleAdView 0"), new ArrayList<>(Vellumor.calls), "middle advert");

        // Each callback changes exactly its own globals.
        int[] before = Probe.globals();
        Vellumor.doneGooPlayMessage(bytes('g', 1));
        int[] g = Probe.globals();
        checkEq(Arrays.toString(bytes('g', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)), Arrays.toString(box(g)), "short message padded");
        checkEq(1, g[Probe.G_GOOPLAY], "sign-in from 'g'");
        checkEq(1, g[Probe.G_ACK], "message flag");
        unchangedExcept(before, g, 0, 1, Probe.G_ACK, Probe.G_GOOPLAY);

        // Each message waits for the one before it to be taken.
        Probe.takeMessage();
        byte[] longMsg = new byte[40];
        for (int i = 0; i < longMsg.length; i++) longMsg[i] = (byte) (i + 1);
        Vellumor.doneGooPlayMessage(longMsg);
        checkEq(Arrays.toString(Arrays.copyOf(longMsg, 13)), Arrays.toString(box(Probe.globals())), "long message cut");
        checkEq(1, Probe.globals()[Probe.G_GOOPLAY], "only 'g' changes the sign-in state");
        Probe.takeMessage();
        Vellumor.doneGooPlayMessage(null);
        checkEq(Arrays.toString(new byte[13]), Arrays.toString(box(Probe.globals())), "null message is empty");

        Probe.takeMessage();
        // The score waits behind the message, then writes its two bytes over it.
        Vellumor.doneGooPlayMessage(bytes('m', 1, 2, 3, 4, 5));
        Vellumor.doneGooPlayOtherScore(bytes('g', 0, 9, 9), 5, 6);
        byte[] first = Probe.takeMessage();
        checkEq((int) 'm', first == null ? -1 : (int) first[0], "the message first");
        byte[] score = Probe.takeMessage();
        checkEq(Arrays.toString(bytes('g', 0, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0)), Arrays.toString(score), "other score bytes");
        g = Probe.globals();
        checkEq(1, g[Probe.G_GOOPLAY], "other score leaves the sign-in state");

        before = Probe.globals();
        Vellumor.doneGooPlayWinLose(7, 8);
        g = Probe.globals();
        checkEq(7, g[Probe.G_WIN], "wins");
        checkEq(8, g[Probe.G_LOSE], "losses");
        unchangedExcept(before, g, Probe.G_WIN, Probe.G_LOSE);

        before = Probe.globals();
        Vellumor.doneCountryCode(1);
        g = Probe.globals();
        checkEq(1, g[Probe.G_KOR], "country 1 is Korea");
        unchangedExcept(before, g, Probe.G_KOR);
        Vellumor.doneCountryCode(82);
        checkEq(0, Probe.globals()[Probe.G_KOR], "country 82 is not");

        before = Probe.globals();
        checkEq(1, before[Probe.G_VIB], "first run");
        Vellumor.doneLanguageCode(2);
        g = Probe.globals();
        checkEq(2, g[Probe.G_COUNTRY], "language on the first run");
        checkEq(0, g[Probe.G_VIB], "first-run flag cleared");
        unchangedExcept(before, g, Probe.G_COUNTRY, Probe.G_VIB);
        Vellumor.doneLanguageCode(0);
        checkEq(2, Probe.globals()[Probe.G_COUNTRY], "second language ignored");

        before = Probe.globals();
        int notices = Probe.pauseNotices();
        Vellumor.doneGamePause();
        checkEq(notices + 1, Probe.pauseNotices(), "pause posts gameinmenu");
        unchangedExcept(before, Probe.globals());

        before = Probe.globals();
        Vellumor.doneFreeCharge(100);
        g = Probe.globals();
        checkEq(before[Probe.G_RING] + 100, g[Probe.G_RING], "free rings added");
        checkEq(1, g[Probe.G_RINGFLAG], "ring flag");
        unchangedExcept(before, g, Probe.G_RING, Probe.G_RINGFLAG);

        // Both survive in the profile file.
        check(Probe.reloadProfile(), "profile file readable");
        g = Probe.globals();
        checkEq(before[Probe.G_RING] + 100, g[Probe.G_RING], "rings saved");
        checkEq(2, g[Probe.G_COUNTRY], "language saved");
        checkEq(0, g[Probe.G_VIB], "first-run flag saved");
    }

    static void unchangedExcept(int[] before, int[] after, int... allowed) {
        for (int i = 0; i < before.length; i++) {
            final int idx = i;
            if (Arrays.stream(allowed).anyMatch(a -> a == idx)) continue;
            checkEq(before[i], after[i], "global " + i + " untouched");
        }
    }

    static void bare() {
        checkEq(0, Probe.callEveryHostMethod(), "exceptions pending after missing host methods");
        Vellumor.doneMiddleAdLoc(90);
        checkEq(0, Probe.callMiddleAdView(true), "exceptions pending after a missing middle advert");
        checkEq(List.of(), Vellumor.calls, "methods with the wrong signature called");
        // The bridge still works after all that.
        Vellumor.doneGooPlayMessage(bytes('w'));
        checkEq((int) 'w', Probe.globals()[0], "message after missing methods");
    }

    /** Callbacks from a host thread while the game runs and spends rings. */
    static void callbacks() throws InterruptedException {
        final int grants = 600, pauses = 20;
        final int start = Probe.globals()[Probe.G_RING];
        Thread host = new Thread(() -> {
            for (int i = 0; i < grants; i++) {
                Vellumor.doneFreeCharge(1);
                if (i % (grants / pauses) == 0) Vellumor.doneGamePause();
                if (i == grants / 2) Vellumor.doneLanguageCode(2);
                Vellumor.doneGooPlayWinLose(i, i + 1);
                Vellumor.doneCountryCode(i % 2);
                Vellumor.doneMiddleAdLoc(i);
            }
            Probe.hostFinished();
        }, "host");
        host.start();
        int[] r = Probe.playWhileHostCalls();
        host.join();
        int[] g = Probe.globals();
        checkEq(start + grants - r[0], g[Probe.G_RING], "rings after " + r[0] + " purchases and " + grants + " grants");
        checkEq(pauses, r[1], "pauses reaching the scenes on the game's thread");
        checkEq(0, r[2], "pauses reaching the scenes on another thread");
        checkEq(2, g[Probe.G_COUNTRY], "language from the host thread");
        checkEq(grants - 1, g[Probe.G_WIN], "last wins from the host thread");
        checkEq(grants, g[Probe.G_LOSE], "last losses from the host thread");
        checkEq(1, g[Probe.G_KOR], "last country from the host thread");
        checkEq(grants - 1, g[Probe.G_MIDDLE], "last advert location from the host thread");
        check(Probe.reloadProfile(), "profile file readable");
        checkEq(start + grants - r[0], Probe.globals()[Probe.G_RING], "rings saved");
    }

    /**
     * The host's thread sends without waiting for each message to be taken,
     * never more ahead than the game's queue holds (32); the game takes them
     * all, whole and in order.
     */
    static void threads() throws InterruptedException {
        final int n = 3000;
        Thread host = new Thread(() -> {
            for (int i = 0; i < n; i++) {
                while (i - Probe.taken() >= 32) Thread.onSpinWait();
                byte[] m = new byte[13];
                m[0] = 'm';
                for (int b = 1; b < 13; b++) m[b] = (byte) ((i * 7 + b) & 0x7f);
                Vellumor.doneGooPlayMessage(m);
            }
        }, "host");
        host.start();
        checkEq(0, Probe.pollMessages(n), "messages torn or lost");
        host.join();
    }
}
