package com.Parnuvo.chess.zolt.online;

import java.io.IOException;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;

/**
 * A mosquitto of the host's own, listening on loopback only, for two games
 * on one machine to meet without any set-up. It lives as long as the host
 * that started it; later hosts find it on its port and use it.
 */
public final class PrivateBroker implements AutoCloseable {
    // mosquitto runs under a small shell that stops it as soon as the host's
    // end of the shell's input closes, which the system does however the
    // host ends (SIGKILL too): the broker lives exactly as long as its host.
    private static final String WRAPPER =
        "\"$0\" -c \"$1\" </dev/null >/dev/null 2>&1 & echo $!; cat >/dev/null; kill $! 2>/dev/null; wait";

    private final Process wrapper;
    private final ProcessHandle broker;  // null when it could not be started
    private final Path dir;
    public final int port;

    private PrivateBroker(Process wrapper, ProcessHandle broker, Path dir, int port) {
        this.wrapper = wrapper;
        this.broker = broker;
        this.dir = dir;
        this.port = port;
    }

    /** True when something accepts connections on 127.0.0.1:port. */
    public static boolean answers(int port) {
        try (Socket s = new Socket()) {
            s.connect(new InetSocketAddress(BrokerAddress.DEFAULT_HOST, port), 500);
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    /** mosquitto from the usual places (Debian puts it in /usr/sbin); null when absent. */
    static Path executable() {
        String path = System.getenv("PATH");
        StringBuilder dirs = new StringBuilder(path == null ? "" : path);
        dirs.append(":/usr/sbin:/usr/local/sbin:/sbin");
        for (String d : dirs.toString().split(":")) {
            if (d.isEmpty()) continue;
            Path p = Path.of(d, "mosquitto");
            if (Files.isRegularFile(p) && Files.isExecutable(p)) return p;
        }
        return null;
    }

    /**
     * Starts mosquitto on 127.0.0.1:port with its own configuration with the
     * given extra lines (a bridge, for tests), and waits until it answers.
     */
    public static PrivateBroker start(int port, String extraConfig) throws IOException {
        Path exe = executable();
        if (exe == null) throw new IOException("mosquitto is not installed");
        Path dir = Files.createTempDirectory("vellumor-broker",
            PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")));
        Path conf = dir.resolve("mosquitto.conf");
        String text = "listener " + port + " " + BrokerAddress.DEFAULT_HOST + "\n"
            + "allow_anonymous true\n"
            + "persistence false\n"
            + "log_dest none\n"
            // Without it the broker's second small write to a client (a move
            // right after an acknowledgement) waits for that client's delayed
            // ACK: about 40 ms on every move.
            + "set_tcp_nodelay true\n"
            + (extraConfig == null ? "" : extraConfig);
        Files.write(conf, text.getBytes(StandardCharsets.UTF_8));
        ProcessBuilder pb = new ProcessBuilder("/bin/sh", "-c", WRAPPER, exe.toString(), conf.toString());
        pb.redirectError(ProcessBuilder.Redirect.DISCARD);
        Process w = pb.start();
        ProcessHandle handle = null;
        try {
            String line = new java.io.BufferedReader(new java.io.InputStreamReader(w.getInputStream(),
                StandardCharsets.US_ASCII)).readLine();
            if (line != null) handle = ProcessHandle.of(Long.parseLong(line.trim())).orElse(null);
        } catch (NumberFormatException e) {
            handle = null;
        }
        PrivateBroker broker = new PrivateBroker(w, handle, dir, port);
        for (int i = 0; handle != null && i < 100; i++) {  // up to 5 s
            if (!handle.isAlive()) break;
            if (answers(port)) return broker;
            try {
                Thread.sleep(50);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                break;
            }
        }
        boolean exited = handle == null || !handle.isAlive();
        broker.close();
        throw new IOException(exited ? "mosquitto stopped at once (is port " + port + " taken?)"
                                     : "mosquitto did not answer on port " + port);
    }

    /**
     * The default address's broker: null when one answers there already
     * (another game's on this machine), else one started now. Throws when
     * none answers and none could be started.
     */
    public static PrivateBroker findOrStart(int port) throws IOException {
        if (answers(port)) return null;
        try {
            return start(port, null);
        } catch (IOException e) {
            // Another game on this machine may have started one a moment before.
            if (answers(port)) return null;
            throw e;
        }
    }

    public boolean alive() { return broker != null && broker.isAlive(); }

    /** The broker's process id (its CPU and memory are read from /proc by the benchmark). */
    public long pid() { return broker == null ? -1 : broker.pid(); }

    private static void await(ProcessHandle h, long seconds) {
        try {
            h.onExit().get(seconds, java.util.concurrent.TimeUnit.SECONDS);
        } catch (java.util.concurrent.ExecutionException | java.util.concurrent.TimeoutException e) {
            // still running: the caller decides
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Stops it at once, as a crash would. */
    public void kill() {
        if (broker != null) {
            broker.destroyForcibly();
            await(broker, 5);
        }
        stopWrapper();
    }

    private void stopWrapper() {
        try {
            wrapper.getOutputStream().close();  // the shell stops the broker and ends
        } catch (IOException e) {
            // already closed
        }
        try {
            if (!wrapper.waitFor(3, java.util.concurrent.TimeUnit.SECONDS)) wrapper.destroyForcibly();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    @Override public void close() {
        stopWrapper();
        if (broker != null && broker.isAlive()) {
            broker.destroyForcibly();
            await(broker, 5);
        }
        try {
            Files.deleteIfExists(dir.resolve("mosquitto.conf"));
            Files.deleteIfExists(dir);
        } catch (IOException e) {
            // a temporary folder left behind is harmless
        }
    }
}
