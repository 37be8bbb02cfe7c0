package com.Parnuvo.chess.zolt;

import com.Parnuvo.chess.zolt.desktop.DataFiles;
import com.Parnuvo.chess.zolt.desktop.HostSettings;
import com.Parnuvo.chess.zolt.desktop.RingGrant;
import com.Parnuvo.chess.zolt.desktop.Tallies;
import com.Parnuvo.chess.zolt.online.BrokerAddress;
import com.Parnuvo.chess.zolt.online.OnlineService;
import com.Parnuvo.chess.zolt.online.PrivateBroker;

import java.io.IOException;

import java.util.Arrays;
import java.util.Locale;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The desktop host of the game: loads libvellumor.so, runs the game in its
 * window on this thread, and answers the game's calls where a phone would
 * use its online services, adverts and sharing.
 */
public final class Vellumor {
    private Vellumor() {}

    // Callbacks into the game.
    public static native void doneGooPlayMessage(byte[] message);
    public static native void doneGooPlayOtherScore(byte[] message, int a, int b);
    public static native void doneGooPlayWinLose(int wins, int losses);
    public static native void doneCountryCode(int code);
    public static native void doneLanguageCode(int language);
    public static native void doneGamePause();
    public static native void doneMiddleAdLoc(int location);
    public static native void doneFreeCharge(int rings);

    // The game's main loop; returns its exit status when the player quits.
    private static native int runGame(String[] args);
    // Makes runGame return soon, as closing the window does; any thread.
    private static native void requestQuit();
    // Saves the last frame shown as a PNG in the game's data folder; its
    // path, or null when it could not be saved.
    private static native String saveScreenshot();

    // The count of new matches the game has begun, and the host's own small
    // files in the game's data folder (the game's safe reader and writer).
    private static native int matchesBegun();
    private static native byte[] readDataFile(String name);
    private static native boolean writeDataFile(String name, byte[] data);

    static final DataFiles FILES = new DataFiles() {
        @Override public byte[] read(String name) { return readDataFile(name); }
        @Override public boolean write(String name, byte[] data) { return writeDataFile(name, data); }
    };

    private static boolean startupSent;
    private static RingGrant ringGrant;
    private static Tallies tallies;

    // The multiplayer service, and the broker this host started when none
    // answered at the default address (stopped when the host ends).
    private static final OnlineService ONLINE = new OnlineService(new OnlineService.Events() {
        @Override public void message(byte[] m) { doneGooPlayMessage(m); }
        @Override public void signedIn() {
            Tallies t = tallies;
            if (t != null) doneGooPlayWinLose(t.wins(), t.losses());
        }
    }, "host");
    private static PrivateBroker privateBroker;

    /** The test build of the library has the headless driver; players' builds load the game alone. */
    static String libraryFor(String[] args) {
        return Arrays.asList(args).stream().anyMatch(a -> a.equals("--script") || a.equals("--headless"))
            ? "vellumor_driver" : "vellumor";
    }

    public static void main(String[] args) {
        try {
            System.loadLibrary(libraryFor(args));
        } catch (UnsatisfiedLinkError e) {
            System.err.println("vellumor: cannot load the game library (" + e.getMessage() + ");"
                               + " start the game with run-host.sh from the build folder");
            System.exit(1);
        }
        // On SIGTERM or Ctrl+C the JVM ends the process from its own thread
        // while the game still runs on this one: the library's objects would
        // be destroyed under the running loop. Stop the loop first.
        final CountDownLatch ended = new CountDownLatch(1);
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            // A game that has returned (a quit, or --help) needs no stopping.
            if (ended.getCount() > 0) {
                requestQuit();
                try {
                    if (ended.await(5, TimeUnit.SECONDS)) System.err.println("[host] the game has ended");
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
            stopPrivateBroker();
        }, "vellumor-shutdown"));
        int status = runGame(args);
        ended.countDown();
        System.exit(status);
    }

    /** 0 English, 1 Korean, 2 Japanese, as the game numbers its languages. */
    static int languageOf(Locale locale) {
        switch (locale.getLanguage()) {
            case "ko": return 1;
            case "ja": return 2;
            default: return 0;
        }
    }

    /** The game's country code: 1 for Korea, 0 for everywhere else. */
    static int countryOf(Locale locale) {
        return "KR".equals(locale.getCountry()) ? 1 : 0;
    }

    // A phone sends these as soon as the game is up. The game's first call
    // is the earliest moment its files are loaded, so the language callback
    // finds the first-run flag as the profile left it.
    private static void sendStartup() {
        if (startupSent) return;
        startupSent = true;
        Locale locale = Locale.getDefault();
        doneCountryCode(countryOf(locale));
        doneLanguageCode(languageOf(locale));
        ringGrant = new RingGrant(HostSettings.load(FILES).ringsPerMatch(), 0);
        tallies = Tallies.load(FILES);
    }

    private static synchronized void stopPrivateBroker() {
        if (privateBroker != null) privateBroker.close();
        privateBroker = null;
    }

    // Finds the broker (starting the private one when nothing answers at the
    // default address) off the game's thread, then signs in.
    private static void signIn() {
        final BrokerAddress where;
        try {
            where = BrokerAddress.parse(System.getenv("VELLUMOR_BROKER"));
        } catch (IllegalArgumentException e) {
            System.err.println("[host] online play: VELLUMOR_BROKER: " + e.getMessage());
            message('g', 0);
            return;
        }
        Thread t = new Thread(() -> {
            if (where.isDefault) {
                synchronized (Vellumor.class) {
                    if (privateBroker == null || !privateBroker.alive()) {
                        if (privateBroker != null) privateBroker.close();
                        privateBroker = null;
                        try {
                            privateBroker = PrivateBroker.findOrStart(where.port);
                            if (privateBroker != null) System.err.println("[host] started a private broker on " + where);
                        } catch (IOException e) {
                            System.err.println("[host] online play: no broker at " + where + " and none could be"
                                               + " started: " + e.getMessage());
                        }
                    }
                }
            }
            ONLINE.signIn(where);
        }, "vellumor-sign-in");
        t.setDaemon(true);
        t.start();
    }

    private static void note(String what) {
        sendStartup();
        System.err.println("[host] " + what);
    }

    private static void message(char kind, int... args) {
        byte[] m = new byte[13];
        m[0] = (byte) kind;
        for (int i = 0; i < args.length && i + 1 < m.length; i++) m[i + 1] = (byte) args[i];
        doneGooPlayMessage(m);
    }

    // Adverts: none on the desktop.
    public static void doAdView(boolean show) { note("banner advert " + (show ? "on" : "off") + " (none on the desktop)"); }
    public static void doViewBanner() { note("banner advert shown (none on the desktop)"); }
    public static void doMiddleAdView(boolean show) { note("middle advert " + (show ? "on" : "off") + " (none on the desktop)"); }
    public static void doFullAdView(int kind) {
        sendStartup();
        int rings = ringGrant.due(matchesBegun());
        if (rings > 0) {
            note("full-screen advert " + kind + ": none on the desktop, " + rings + " rings given instead");
            doneFreeCharge(rings);
        } else {
            note("full-screen advert " + kind + " (none on the desktop)");
        }
    }
    public static void doHome() { note("more games (none on the desktop)"); }

    public static void doShare() {
        sendStartup();
        String path = saveScreenshot();
        if (path != null) System.err.println("[host] screenshot saved to " + path);
        else System.err.println("[host] the screenshot could not be saved");
    }

    // Online services: an MQTT broker is the whole service.
    public static void doGooPlayLogIn() {
        note("signing in");
        signIn();
    }
    public static void doGooPlayLogOut() {
        note("signing out");
        ONLINE.signOut();
    }
    public static void doLeaderboards() { note("leaderboards (none on the desktop)"); }
    public static void doAchievement() { note("achievements (none on the desktop)"); }
    public static void doSelectPlayers() { note("invite players (none on the desktop)"); }
    public static void doInvitationInbox() { note("invitations (none on the desktop)"); }
    public static void doMultiPlayRoomEnter() {
        note("quick match: looking for an opponent");
        ONLINE.enterQuickMatch();
    }
    public static void doBroadCastStart() {
        note("online match: ready");
        ONLINE.ready();
    }
    public static void doPieceMove(int fromX, int fromY, int toX, int toY) {
        ONLINE.move(fromX, fromY, toX, toY);
    }
    public static void doPromotion(int kind) { ONLINE.promotion(kind); }
    public static void doReMutlPlayStart() {
        note("rematch requested");
        ONLINE.ready();
    }
    public static void doMutiPlayResult(int win, int lose, int check, int pawn, int knight, int bishop,
                                        int rook, int queen, int enpassant, int castle, int promote,
                                        int stale, int draw, boolean allTaken, boolean allLost,
                                        boolean quickWin) {
        sendStartup();
        note("game report: " + win + " won, " + lose + " lost");
        tallies.report(win, lose);
        doneGooPlayWinLose(tallies.wins(), tallies.losses());
    }
    public static void doMutlPlayEnd() {
        note("online match left");
        ONLINE.leave();
    }
    public static void doMultiPlayDelayEnd() {
        note("online match: the game went to the background");
        ONLINE.leave();
    }
}
