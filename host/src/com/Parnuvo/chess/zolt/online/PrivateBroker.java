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
    private final Process process;
    private final Path dir;
    public final int port;

    private PrivateBroker(Process process, Path dir, int port) {
        this.process = process;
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
        ProcessBuilder pb = new ProcessBuilder(exe.toString(), "-c", conf.toString());
        pb.redirectErrorStream(true);
        pb.redirectOutput(ProcessBuilder.Redirect.DISCARD);
        pb.redirectInput(ProcessBuilder.Redirect.from(new java.io.File("/dev/null")));
        Process p = pb.start();
        PrivateBroker broker = new PrivateBroker(p, dir, port);
        for (int i = 0; i < 100; i++) {  // up to 5 s
            if (answers(port)) return broker;
            if (!p.isAlive()) break;
            try {
                Thread.sleep(50);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                break;
            }
        }
        boolean exited = !p.isAlive();
        broker.close();
        throw new IOException(exited ? "mosquitto stopped at once (is port " + port + " taken?)"
                                     : "mosquitto did not answer on port " + port);
    }

    public boolean alive() { return process.isAlive(); }

    /** The broker's process id (its CPU and memory are read from /proc by the benchmark). */
    public long pid() { return process.pid(); }

    /** Stops it at once, as a crash would. */
    public void kill() {
        process.destroyForcibly();
        try {
            process.waitFor();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    @Override public void close() {
        process.destroy();
        try {
            if (!process.waitFor(3, java.util.concurrent.TimeUnit.SECONDS)) kill();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        try {
            Files.deleteIfExists(dir.resolve("mosquitto.conf"));
            Files.deleteIfExists(dir);
        } catch (IOException e) {
            // a temporary folder left behind is harmless
        }
    }
}
