package com.Parnuvo.chess.zolt.online;

import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;

/**
 * Moves through a real mosquitto on loopback, between clients of the host's
 * own service: first one game alone (the round trip of a move on this
 * machine), then many games at once, each a ping-pong of moves, at a
 * player's pace and flat out. Latency is from the sender's move() to the
 * receiver's game being handed the 'm' (the two clients share this
 * process's clock). The broker's CPU comes from /proc/PID/stat.
 *
 * Usage: OnlineBench [--games N] [--seconds S] [--warmup S]
 *                    [--think-ms T,T...] [--round-trip-seconds S]
 * Exits 1 when a move is lost, altered or out of order, or nothing was
 * measured, so a short run doubles as a smoke test.
 */
public final class OnlineBench {
    private OnlineBench() {}

    static int games = 500;
    static double seconds = 10, warmup = 2, roundTripSeconds = 5;
    static long[] thinkMs = {1000, 100, 0};

    static final AtomicLong mismatches = new AtomicLong();
    static volatile boolean running;
    static volatile long measureFrom = Long.MAX_VALUE, measureTo = Long.MAX_VALUE;
    static volatile long thinkNanos;
    static ScheduledExecutorService thinker;

    /** Growable, written only on its client's service queue. */
    static final class Samples {
        long[] v = new long[256];
        int n;

        void add(long x) {
            if (n == v.length) v = Arrays.copyOf(v, n * 2);
            v[n++] = x;
        }
    }

    static final class Client implements OnlineService.Events {
        final OnlineService service;
        final LinkedBlockingQueue<byte[]> setup = new LinkedBlockingQueue<>();
        volatile Game game;
        final Samples oneWay = new Samples(), roundTrip = new Samples();

        Client(int i) { service = new OnlineService(this, "bench-" + i); }

        @Override public void message(byte[] m) {
            Game g = game;
            if (m[0] == 'm' && g != null) g.arrived(this, m);
            else setup.add(m);
        }

        /** The next message of this kind within the time; others before it are dropped. */
        byte[] await(char kind, long ms) throws InterruptedException {
            long end = System.currentTimeMillis() + ms;
            for (long left = ms; left > 0; left = end - System.currentTimeMillis()) {
                byte[] m = setup.poll(left, TimeUnit.MILLISECONDS);
                if (m != null && m[0] == kind) return m;
            }
            return null;
        }
    }

    /** One game: one move in flight at a time, each answered by the other side. */
    static final class Game {
        final Client white, black;
        volatile long sentAt, roundStart;
        volatile int lastSent;
        volatile boolean inFlight;

        Game(Client white, Client black) {
            this.white = white;
            this.black = black;
        }

        static int[] squares(int n) { return new int[] {n & 7, (n >> 3) & 7, (n >> 6) & 7, (n >> 9) & 7}; }

        void send(Client from) {
            int n = (lastSent + 1) & 4095;
            int[] s = squares(n);
            lastSent = n;
            inFlight = true;
            long now = System.nanoTime();
            sentAt = now;
            if (from == white) roundStart = now;
            from.service.move(s[0], s[1], s[2], s[3]);
        }

        // On the receiver's service queue.
        void arrived(Client to, byte[] m) {
            long now = System.nanoTime();
            int[] s = squares(lastSent);
            if (!inFlight || m[1] != s[0] || m[2] != s[1] || m[3] != s[2] || m[4] != s[3]) mismatches.incrementAndGet();
            if (now >= measureFrom && now < measureTo) {
                to.oneWay.add(now - sentAt);
                if (to == white) to.roundTrip.add(now - roundStart);
            }
            inFlight = false;
            if (!running) return;
            Client next = to;
            long think = thinkNanos;
            if (think == 0) send(next);
            else thinker.schedule(() -> { if (running) send(next); }, think, TimeUnit.NANOSECONDS);
        }
    }

    // ---------------------------------------------------------------- measuring

    static long clockTicks() {
        try {
            Process p = new ProcessBuilder("getconf", "CLK_TCK").redirectErrorStream(true).start();
            String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.US_ASCII).trim();
            p.waitFor(5, TimeUnit.SECONDS);
            return Long.parseLong(out);
        } catch (IOException | NumberFormatException e) {
            return 100;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return 100;
        }
    }

    /** utime + stime of a process, in clock ticks. */
    static long cpuTicks(long pid) throws IOException {
        String stat = Files.readString(Path.of("/proc/" + pid + "/stat"), StandardCharsets.US_ASCII);
        String[] f = stat.substring(stat.lastIndexOf(')') + 2).split(" ");  // f[0] is the state, field 3
        return Long.parseLong(f[11]) + Long.parseLong(f[12]);
    }

    static String residentMb(long pid) throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/" + pid + "/status"), StandardCharsets.US_ASCII)) {
            if (line.startsWith("VmRSS:")) {
                long kb = Long.parseLong(line.replaceAll("[^0-9]", ""));
                return String.format(Locale.ROOT, "%.1f MB", kb / 1024.0);
            }
        }
        return "?";
    }

    static long ownCpuNanos() {
        return ((com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean()).getProcessCpuTime();
    }

    static double percentileMs(long[] sorted, double p) {
        if (sorted.length == 0) return Double.NaN;
        int i = (int) Math.ceil(p * sorted.length) - 1;
        return sorted[Math.max(0, Math.min(sorted.length - 1, i))] / 1e6;
    }

    static long[] collect(List<Client> clients, boolean roundTrips) throws InterruptedException {
        int total = 0;
        for (Client c : clients) {
            c.service.sync();  // what its queue wrote is seen from here on
            total += (roundTrips ? c.roundTrip : c.oneWay).n;
        }
        long[] all = new long[total];
        int at = 0;
        for (Client c : clients) {
            Samples s = roundTrips ? c.roundTrip : c.oneWay;
            System.arraycopy(s.v, 0, all, at, s.n);
            at += s.n;
            s.n = 0;
        }
        Arrays.sort(all);
        return all;
    }

    static boolean failed;

    static void fail(String what) {
        System.err.println("FAILED: " + what);
        failed = true;
    }

    /** Runs the games for warm-up + the measured window and prints one line. */
    static void phase(String label, List<Game> list, List<Client> clients, long think, double windowS, PrivateBroker broker,
                      long ticksPerSecond) throws Exception {
        thinkNanos = TimeUnit.MILLISECONDS.toNanos(think);
        long start = System.nanoTime();
        measureFrom = start + (long) (warmup * 1e9);
        measureTo = measureFrom + (long) (windowS * 1e9);
        running = true;
        // At a player's pace the games start spread over one answer's time,
        // as real games would be, not all in the same millisecond.
        for (int i = 0; i < list.size(); i++) {
            Game g = list.get(i);
            if (think == 0) g.send(g.white);
            else thinker.schedule(() -> { if (running) g.send(g.white); }, think * 1000L * i / list.size(), TimeUnit.MICROSECONDS);
        }
        Thread.sleep((long) (warmup * 1000));
        long brokerBefore = cpuTicks(broker.pid()), ownBefore = ownCpuNanos(), wallBefore = System.nanoTime();
        Thread.sleep((long) (windowS * 1000));
        long brokerAfter = cpuTicks(broker.pid()), ownAfter = ownCpuNanos(), wallAfter = System.nanoTime();
        running = false;
        Thread.sleep(think + 50);  // answers already scheduled find running off
        // The last moves in flight arrive and are not answered.
        long drainEnd = System.currentTimeMillis() + 10000;
        for (Game g : list) {
            while (g.inFlight && System.currentTimeMillis() < drainEnd) Thread.sleep(5);
            if (g.inFlight) {
                fail(label + ": a move never arrived");
                break;
            }
        }
        long[] oneWay = collect(clients, false), rt = collect(clients, true);
        double wall = (wallAfter - wallBefore) / 1e9;
        double brokerCpu = 100.0 * (brokerAfter - brokerBefore) / ticksPerSecond / wall;
        double ownCpu = 100.0 * (ownAfter - ownBefore) / 1e9 / wall;
        if (oneWay.length == 0) fail(label + ": no move was measured");
        // A round trip means something only when nobody waits before answering.
        String rt50 = think == 0 ? String.format(Locale.ROOT, "%.3f", percentileMs(rt, 0.5)) : "-";
        String rt99 = think == 0 ? String.format(Locale.ROOT, "%.3f", percentileMs(rt, 0.99)) : "-";
        System.out.printf(Locale.ROOT, "%-26s %9d %9.0f %8.3f %8.3f %8.3f %8s %8s %9.0f%% %10.0f%%%n", label,
                          oneWay.length, oneWay.length / windowS, percentileMs(oneWay, 0.5), percentileMs(oneWay, 0.99),
                          percentileMs(oneWay, 1.0), rt50, rt99, brokerCpu, ownCpu);
    }

    // ---------------------------------------------------------------- set-up

    static int freePort() throws IOException {
        try (ServerSocket s = new ServerSocket(0, 1, java.net.InetAddress.getByName("127.0.0.1"))) {
            return s.getLocalPort();
        }
    }

    static PrivateBroker startBroker() throws IOException {
        IOException last = null;
        for (int i = 0; i < 5; i++) {  // a free port can be taken before mosquitto binds it
            try {
                return PrivateBroker.start(freePort(), null);  // as a player's own broker
            } catch (IOException e) {
                last = e;
            }
        }
        throw last;
    }

    static List<Client> signIn(int count, int port, int first) throws InterruptedException {
        List<Client> out = new ArrayList<>();
        for (int i = 0; i < count; i++) {
            Client c = new Client(first + i);
            c.service.signIn(BrokerAddress.loopback(port));
            out.add(c);
        }
        for (Client c : out) {
            byte[] g = c.await('g', 30000);
            if (g == null || g[1] != 1) throw new IllegalStateException("a client could not sign in");
        }
        return out;
    }

    /** Pairs the clients two by two through the quick match, in small waves, and starts every game. */
    static List<Game> pairAndStart(List<Client> clients) throws InterruptedException {
        final int wave = 2;
        List<Game> out = new ArrayList<>();
        for (int from = 0; from < clients.size(); from += wave) {
            List<Client> w = clients.subList(from, Math.min(clients.size(), from + wave));
            for (Client c : w) c.service.enterQuickMatch();
            Map<String, Client[]> rooms = new HashMap<>();
            for (Client c : w) {
                byte[] m = c.await('c', 20000);
                if (m == null) throw new IllegalStateException("a client was never paired");
                c.service.sync();
                Client[] pair = rooms.computeIfAbsent(c.service.roomForTests(), r -> new Client[2]);
                pair[m[1] == 0 ? 0 : 1] = c;
            }
            for (Client[] pair : rooms.values()) {
                if (pair[0] == null || pair[1] == null) throw new IllegalStateException("a room without both colours");
                Game g = new Game(pair[0], pair[1]);
                pair[0].game = g;
                pair[1].game = g;
                out.add(g);
            }
        }
        for (Client c : clients) c.service.ready();
        for (Client c : clients) {
            if (c.await('s', 30000) == null) throw new IllegalStateException("a game never started");
        }
        return out;
    }

    static void parse(String[] args) {
        for (int i = 0; i + 1 < args.length; i += 2) {
            String v = args[i + 1];
            switch (args[i]) {
                case "--games": games = Integer.parseInt(v); break;
                case "--seconds": seconds = Double.parseDouble(v); break;
                case "--warmup": warmup = Double.parseDouble(v); break;
                case "--round-trip-seconds": roundTripSeconds = Double.parseDouble(v); break;
                case "--think-ms": thinkMs = Arrays.stream(v.split(",")).mapToLong(Long::parseLong).toArray(); break;
                default: throw new IllegalArgumentException("unknown option " + args[i]);
            }
        }
        if (args.length % 2 != 0) throw new IllegalArgumentException("an option without its value");
        if (games < 1 || games > 5000) throw new IllegalArgumentException("--games is 1..5000");
        if (seconds <= 0 || seconds > 600 || warmup < 0 || warmup > 60 || roundTripSeconds <= 0 || roundTripSeconds > 600)
            throw new IllegalArgumentException("the times are seconds up to 600 (warm-up up to 60)");
        for (long t : thinkMs)
            if (t < 0 || t > 60000) throw new IllegalArgumentException("--think-ms is 0..60000");
    }

    public static void main(String[] args) throws Exception {
        parse(args);
        long ticks = clockTicks();
        thinker = Executors.newScheduledThreadPool(2, r -> {
            Thread t = new Thread(r, "bench think");
            t.setDaemon(true);
            return t;
        });
        String version;
        try {
            Process p = new ProcessBuilder(PrivateBroker.executable().toString(), "-h").redirectErrorStream(true).start();
            version = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8).lines().findFirst().orElse("?");
            p.waitFor(5, TimeUnit.SECONDS);
        } catch (IOException | NullPointerException e) {
            version = "?";
        }
        try (PrivateBroker broker = startBroker()) {
            System.out.println(version + " on 127.0.0.1:" + broker.port + ", " + Runtime.getRuntime().availableProcessors()
                               + " cores, load " + Files.readString(Path.of("/proc/loadavg")).split(" ")[0]);
            System.out.printf(Locale.ROOT, "%-26s %9s %9s %8s %8s %8s %8s %8s %10s %11s%n", "", "moves", "moves/s",
                              "p50 ms", "p99 ms", "max ms", "rt p50", "rt p99", "broker CPU", "clients CPU");

            List<Client> two = signIn(2, broker.port, 0);
            List<Game> one = pairAndStart(two);
            phase("1 game, round trips", one, two, 0, roundTripSeconds, broker, ticks);
            for (Client c : two) c.game = null;

            long setupStart = System.nanoTime();
            List<Client> clients = signIn(2 * games, broker.port, 2);
            long signedIn = System.nanoTime();
            List<Game> many = pairAndStart(clients);
            long paired = System.nanoTime();
            for (long think : thinkMs) {
                String label = games + " games, " + (think == 0 ? "flat out" : "wait " + think + " ms");
                phase(label, many, clients, think, seconds, broker, ticks);
            }
            System.out.printf(Locale.ROOT,
                              "%d clients signed in in %.1f s and paired in %.1f s; broker resident memory %s%n",
                              clients.size(), (signedIn - setupStart) / 1e9, (paired - signedIn) / 1e9,
                              residentMb(broker.pid()));
            if (mismatches.get() != 0) fail(mismatches.get() + " moves arrived altered, twice or out of turn");
            for (Client c : two) c.service.signOut();
            for (Client c : clients) c.service.signOut();
            Thread.sleep(200);
        }
        System.exit(failed ? 1 : 0);
    }
}
