import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/** Native side of the JVM checks, in the probe library (tests only). */
final class Probe {
    private Probe() {}

    private static File dir;

    /** A file of the data folder as text; "" when it cannot be read. */
    static String dataFile(String name) {
        try {
            return new String(Files.readAllBytes(new File(dir, name).toPath()), java.nio.charset.StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }

    /** Loads the libraries and starts from defaults in a fresh data folder, removed at exit. */
    static void start() throws IOException {
        System.loadLibrary("vellumor");
        System.loadLibrary("vellumor_bridge_probe");
        dir = Files.createTempDirectory("vellumor-jvm").toFile();
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            File[] files = dir.listFiles();
            if (files != null) for (File f : files) f.delete();
            dir.delete();
        }));
        reset(dir.getPath());
    }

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
    /** Runs the work handed to the game's thread, then takes the waiting message as the game does; null when none. */
    static native byte[] takeMessage();

    /** The next message the game takes within the time given; null when none came. */
    static byte[] awaitMessage(long ms) throws InterruptedException {
        for (long end = System.currentTimeMillis() + ms; System.currentTimeMillis() < end; Thread.sleep(10)) {
            byte[] m = takeMessage();
            if (m != null) return m;
        }
        return takeMessage();
    }

    /** Makes one host call by name (fixed arguments); returns 1 if it left an exception pending. */
    static native int call(String name);
    /** doPieceMove(1, 2, 3, 4) from a new native thread; 0 when it was attached and left nothing pending. */
    static native int callFromNativeThread();
    /** Runs game frames, each buying for one ring, until hostFinished(); returns {purchases, pauses on the game's thread, pauses elsewhere}. */
    static native int[] playWhileHostCalls();
    static native void hostFinished();

    static final int G_ACK = 13, G_GOOPLAY = 14, G_WIN = 15, G_LOSE = 16, G_MIDDLE = 17, G_KOR = 18,
                     G_RINGFLAG = 19, G_COUNTRY = 20, G_VIB = 21, G_RING = 22;

    static final List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    static void checkEq(Object want, Object got, String what) {
        check(want.equals(got), what + ": want " + want + ", got " + got);
    }

    static int finish(String what) {
        for (String f : failures) System.err.println("FAILED: " + f);
        System.out.println(failures.isEmpty() ? "OK " + what : failures.size() + " failures");
        return failures.isEmpty() ? 0 : 1;
    }
}
