package com.Parnuvo.chess.zolt.online;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.net.ServerSocket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

import org.fusesource.mqtt.client.BlockingConnection;
import org.fusesource.mqtt.client.MQTT;
import org.fusesource.mqtt.client.QoS;

/**
 * The desktop host's multiplayer service against real mosquitto brokers that
 * each check starts on free loopback ports. Usage: OnlineCheck MODE, one of
 * pairing, relay, garbage, will, broker-lost, cluster, default-broker, tls,
 * nodes PORT_A PORT_B PID_B (two nodes of one MQTT service that someone
 * else started, and the process to kill to end node b:
 * rabbit_cluster_test.py), and peer PORT and default-host, the
 * child processes of will and default-broker. Exits 1 on any failure.
 */
public final class OnlineCheck {
    static final List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
            System.err.println("FAILED: " + what);
        }
    }

    /** A player's host: what its game would have been told, in order. */
    static final class Player implements OnlineService.Events {
        final String name;
        final OnlineService service;
        final LinkedBlockingQueue<byte[]> inbox = new LinkedBlockingQueue<>();
        final List<Character> kinds = java.util.Collections.synchronizedList(new ArrayList<>());

        Player(String name) {
            this.name = name;
            service = new OnlineService(this, name);
        }

        @Override public void message(byte[] m) {
            kinds.add((char) m[0]);
            inbox.add(m);
        }

        /** The next message, or null after the time given. */
        byte[] next(long ms) throws InterruptedException { return inbox.poll(ms, TimeUnit.MILLISECONDS); }

        /** Waits for a message of this kind; every message before it must be one of `skip`. */
        byte[] expect(char kind, long ms, String skip) throws InterruptedException {
            long end = System.currentTimeMillis() + ms;
            while (true) {
                long left = end - System.currentTimeMillis();
                byte[] m = left > 0 ? next(left) : null;
                if (m == null) {
                    check(false, name + ": no '" + kind + "' within " + ms + " ms (had " + kinds + ")");
                    return null;
                }
                if (m[0] == kind) return m;
                if (skip.indexOf((char) m[0]) < 0) {
                    check(false, name + ": '" + (char) m[0] + "' while waiting for '" + kind + "' (had " + kinds + ")");
                    return null;
                }
            }
        }

        void signIn(int port) throws InterruptedException {
            service.signIn(BrokerAddress.loopback(port));
            expect('g', 5000, "");
        }

        /** Enters the quick match and takes the 'w'. */
        void enter() throws InterruptedException {
            service.enterQuickMatch();
            expect('w', 2000, "");
        }

        int colour() throws InterruptedException {
            service.sync();
            return service.colourForTests();
        }

        String room() throws InterruptedException {
            service.sync();
            return service.roomForTests();
        }
    }

    /** True once the player's game has been told this kind, within the time given. */
    static boolean told(Player p, char kind, long ms) throws InterruptedException {
        for (long end = System.currentTimeMillis() + ms; System.currentTimeMillis() < end; Thread.sleep(20))
            if (p.kinds.contains(kind)) return true;
        return p.kinds.contains(kind);
    }

    static int freePort() throws IOException {
        try (ServerSocket s = new ServerSocket(0, 1, java.net.InetAddress.getByName("127.0.0.1"))) {
            return s.getLocalPort();
        }
    }

    static PrivateBroker broker(String extra) throws IOException {
        IOException last = null;
        for (int i = 0; i < 5; i++) {  // a free port can be taken before mosquitto binds it
            try {
                return PrivateBroker.start(freePort(), extra);
            } catch (IOException e) {
                last = e;
            }
        }
        throw last;
    }

    /** Two players on these ports paired; returns {white, black}. */
    static Player[] pair(String a, int portA, String b, int portB) throws InterruptedException {
        Player pa = new Player(a), pb = new Player(b);
        pa.signIn(portA);
        pb.signIn(portB);
        pa.enter();
        Thread.sleep(5);  // a enters first and so plays white
        pb.enter();
        byte[] ca = pa.expect('c', 8000, ""), cb = pb.expect('c', 8000, "");
        if (ca == null || cb == null) return null;
        check(ca[1] == 0 && cb[1] == 6, "first to enter plays white: " + ca[1] + " / " + cb[1]);
        return new Player[] {pa, pb};
    }

    static void start(Player w, Player b) throws InterruptedException {
        w.service.ready();
        Thread.sleep(20);
        check(w.next(100) == null, "'s' before the other side was ready");
        b.service.ready();
        w.expect('s', 3000, "");
        b.expect('s', 3000, "");
    }

    // ---------------------------------------------------------------- checks

    // 20 players entering at once make 10 pairs, each with one white and one
    // black, nobody in two; a 21st waits and pairs with the next to come. A
    // player who left is never paired afterwards.
    static void pairing() throws Exception {
        try (PrivateBroker broker = broker(null)) {
            Player nowhere = new Player("nowhere");
            nowhere.service.signIn(BrokerAddress.loopback(freePort()));
            byte[] g = nowhere.expect('g', 5000, "");
            check(g != null && g[1] == 0, "no broker: 'g' 0");

            Player left = new Player("left");
            left.signIn(broker.port);
            left.enter();
            left.service.leave();
            left.service.sync();
            Player alone = new Player("alone");
            alone.signIn(broker.port);
            alone.enter();
            check(alone.next(2500) == null, "paired with a player who had left: " + alone.kinds);

            List<Player> all = new ArrayList<>();
            for (int i = 0; i < 20; i++) all.add(new Player("p" + i));
            // With "alone" already waiting: 21 players, 10 pairs, one waits.
            crowd(all, new int[] {broker.port}, alone);
            check(!left.kinds.contains('c'), "the player who left was paired: " + left.kinds);
        }
    }

    // The players sign in, round the nodes given, and enter all at once; with
    // `waiting` (already in the lobby, or null) ⌊N/2⌋ pairs form, each with
    // one white and one black, nobody in two, and the one left over pairs
    // with a newcomer.
    static void crowd(List<Player> players, int[] ports, Player waitingAlready) throws Exception {
        List<Player> all = new ArrayList<>(players);
        for (int i = 0; i < all.size(); i++) all.get(i).signIn(ports[i % ports.length]);
        for (Player p : all) p.service.enterQuickMatch();  // all at once
        if (waitingAlready != null) all.add(waitingAlready);
        int pairs = all.size() / 2;
        long end = System.currentTimeMillis() + 15000;
        int paired = 0;
        while (System.currentTimeMillis() < end) {
            paired = 0;
            for (Player p : all) paired += p.kinds.contains('c') ? 1 : 0;
            if (paired >= 2 * pairs) break;
            Thread.sleep(50);
        }
        Thread.sleep(1500);  // time for a wrong extra pairing to show
        paired = 0;
        Player waiting = null;
        Map<String, List<Player>> rooms = new HashMap<>();
        for (Player p : all) {
            long cs = p.kinds.stream().filter(k -> k == 'c').count();
            check(cs <= 1, p.name + " was paired " + cs + " times");
            check(p.kinds.stream().allMatch(k -> "gwc".indexOf(k) >= 0), p.name + " was told " + p.kinds);
            if (cs == 0) {
                waiting = p;
                continue;
            }
            ++paired;
            rooms.computeIfAbsent(p.room(), r -> new ArrayList<>()).add(p);
        }
        check(paired == 2 * pairs, "players paired: " + paired + " of " + all.size());
        check(rooms.size() == pairs, "pairs: " + rooms.size());
        for (List<Player> r : rooms.values()) {
            check(r.size() == 2 && r.get(0).colour() + r.get(1).colour() == 6, "a room with " + r.size()
                  + " players");
        }
        if (all.size() % 2 == 1 && waiting != null) {
            Player late = new Player("late");
            late.signIn(ports[ports.length - 1]);
            late.enter();
            check(late.expect('c', 8000, "") != null, "the odd one out pairs with a newcomer");
            check(told(waiting, 'c', 3000), waiting.name + " paired with the newcomer");
            late.service.signOut();
        }
        for (Player p : all) p.service.signOut();
    }

    // Moves and promotions reach the other side exactly as sent, once and in
    // order, both ways; a passed turn; a rematch; leaving.
    static void relay() throws Exception {
        try (PrivateBroker broker = broker(null)) {
            Player[] p = pair("white", broker.port, "black", broker.port);
            if (p == null) return;
            Player w = p[0], b = p[1];
            start(w, b);
            for (int i = 0; i < 100; i++) {
                Player from = i % 2 == 0 ? w : b, to = i % 2 == 0 ? b : w;
                int x = i % 8, y = (i / 8) % 8;
                from.service.move(x, y, 7 - x, 7 - y);
                if (i % 10 == 9) from.service.promotion(i % 4);  // back to back with its move
                byte[] m = to.expect('m', 3000, "");
                if (m == null) return;
                check(m[1] == x && m[2] == y && m[3] == 7 - x && m[4] == 7 - y, "move " + i + " arrived as "
                      + m[1] + "," + m[2] + "," + m[3] + "," + m[4]);
                if (i % 10 == 9) {
                    byte[] pr = to.expect('p', 3000, "");
                    check(pr != null && pr[1] == i % 4, "promotion after move " + i);
                }
            }
            b.service.move(10, 10, 10, 10);
            byte[] pass = w.expect('m', 3000, "");
            check(pass != null && pass[1] == 10 && pass[2] == 10, "a passed turn");
            // Moves off the board are never sent.
            w.service.move(8, 0, 0, 0);
            w.service.promotion(4);
            check(b.next(300) == null, "a move off the board was sent");
            start(w, b);  // the rematch
            b.service.leave();
            w.expect('o', 3000, "");
            check(b.next(300) == null, "the side that left was told more: " + b.kinds);
            for (Player x : p) {
                List<Character> after = x.kinds.subList(x.kinds.indexOf('c') + 1, x.kinds.size());
                check(after.stream().allMatch(k -> "mpso".indexOf(k) >= 0), x.name + " was told " + x.kinds);
            }
        }
    }

    // Frames that are not what a host sends close the match with 'e' and
    // tell the peer's game nothing else; a good frame on the same path goes
    // through.
    static void garbage() throws Exception {
        Object[][] cases = {
            // frame bytes, what the game is told
            {Frames.frame(Frames.MOVE, 0, 1, 2, 3, 4), 'm'},
            {Frames.frame(Frames.MOVE, 0, 10, 10, 10, 10), 'm'},
            {new byte[] {'V', 1, 'M', 0, 0, 1, 2, 3}, 'e'},                 // short
            {new byte[] {'V', 1, 'M', 0, 0, 1, 2, 3, 4, 0}, 'e'},           // long
            {new byte[0], 'e'},
            {new byte[] {'X', 1, 'M', 0, 0, 1, 2, 3, 4}, 'e'},              // not ours
            {new byte[] {'V', 2, 'M', 0, 0, 1, 2, 3, 4}, 'e'},              // another version
            {Frames.frame((byte) 'C', 0, 6, 0, 0, 0), 'e'},                 // would be 'c'
            {Frames.frame((byte) 'g', 0, 1, 0, 0, 0), 'e'},
            {Frames.frame(Frames.MOVE, 0, 8, 0, 0, 0), 'e'},                // off the board
            {Frames.frame(Frames.MOVE, 0, 0, -1, 0, 0), 'e'},
            {Frames.frame(Frames.MOVE, 0, 10, 0, 0, 0), 'e'},               // half a pass
            {Frames.frame(Frames.PROMOTION, 0, 4, 0, 0, 0), 'e'},
            {Frames.frame(Frames.PROMOTION, 0, 1, 1, 0, 0), 'e'},
            {Frames.frame(Frames.READY, 0, 0, 0, 0, 1), 'e'},
            {Frames.frame(Frames.ALIVE, 1, 0, 0, 0, 0), 'e'},               // "still here" in the sequence
            {Frames.frame(Frames.ALIVE, 0, 0, 1, 0, 0), 'e'},
            {Frames.frame(Frames.MOVE, 5, 1, 2, 3, 4), 'e'},                // frames missing before it
            {"HELLO 0123456789abcdef0123456789abcdef 1".getBytes(StandardCharsets.US_ASCII), 'e'},
        };
        try (PrivateBroker broker = broker(null)) {
            MQTT mqtt = new MQTT();
            mqtt.setHost("tcp://127.0.0.1:" + broker.port);
            BlockingConnection raw = mqtt.blockingConnection();
            raw.connect();
            for (Object[] c : cases) {
                byte[] frame = (byte[]) c[0];
                char want = (Character) c[1];
                Player[] p = pair("white", broker.port, "black", broker.port);
                if (p == null) return;
                Player w = p[0], b = p[1];
                String what = "frame " + java.util.Arrays.toString(frame);
                raw.publish(OnlineService.roomTopicForTests(w.room(), 6), frame, QoS.AT_LEAST_ONCE, false);
                byte[] m = w.next(3000);
                check(m != null && m[0] == want, what + ": the game was told " + (m == null ? "nothing" : "'" + (char) m[0] + "'"));
                if (want == 'e') {
                    b.expect('o', 3000, "");  // the peer's game hears that this side left
                    check(w.next(200) == null, what + ": more after 'e': " + w.kinds);
                } else {
                    check(m == null || m[1] == frame[5], what + ": bytes changed");
                    w.service.leave();
                }
                b.service.leave();
                w.service.signOut();
                b.service.signOut();
            }
            raw.disconnect();
        }
    }

    // A peer's process killed without a goodbye: the broker's last will
    // tells this side the opponent left. The two may be on different nodes.
    static void will(int port, int peerPort) throws Exception {
        Player w = new Player("white");
        w.signIn(port);
        w.enter();
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        Process peer = new ProcessBuilder(java, "-cp", System.getProperty("java.class.path"),
                                          OnlineCheck.class.getName(), "peer", Integer.toString(peerPort))
                           .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        try {
            BufferedReader out = new BufferedReader(new InputStreamReader(peer.getInputStream(), StandardCharsets.UTF_8));
            String line = out.readLine();
            check("ready".equals(line), "the peer process said " + line);
            w.expect('c', 8000, "");
            w.service.ready();
            w.expect('s', 5000, "");
            peer.destroyForcibly();  // SIGKILL
            peer.waitFor(5, TimeUnit.SECONDS);
            w.expect('o', 5000, "s");
        } finally {
            peer.destroyForcibly();
        }
    }

    /** The peer of the will check: pairs, gets ready, and waits to be killed. */
    static void peer(int port) throws Exception {
        Player me = new Player("peer");
        me.signIn(port);
        System.out.println("ready");
        System.out.flush();
        Thread.sleep(10);
        me.enter();
        me.expect('c', 8000, "");
        me.service.ready();
        Thread.sleep(30000);  // killed long before
    }

    // The broker stopped in the middle of a match: both sides' games hear of
    // it ('d' or 'e'), and both are signed out.
    static void brokerLost() throws Exception {
        PrivateBroker broker = broker(null);
        try {
            Player[] p = pair("white", broker.port, "black", broker.port);
            if (p == null) return;
            start(p[0], p[1]);
            p[0].service.move(4, 6, 4, 4);
            p[1].expect('m', 3000, "");
            broker.kill();
            for (Player x : p) {
                byte[] m = x.next(8000);
                check(m != null && (m[0] == 'd' || m[0] == 'e'), x.name + ": broker gone, told " + x.kinds);
                x.expect('g', 8000, "de");
            }
        } finally {
            broker.close();
        }
    }

    // Two mosquitto nodes bridged both ways on the game's topics.
    static void cluster() throws Exception {
        try (PrivateBroker a = broker(null)) {
            String bridge = "connection vellumor-nodes\naddress 127.0.0.1:" + a.port + "\n"
                + "topic vellumor/# both 1\nbridge_protocol_version mqttv311\ncleansession true\n"
                + "restart_timeout 1\n";
            try (PrivateBroker b = broker(bridge)) {
                acrossNodes(a.port, b.port, b::kill);
            }
        }
    }

    // Players on two nodes of one service pair (a crowd half on each node,
    // then two with each side's proposal crossing to the other node once),
    // play both ways, rematch, and see each other leave or die, or lose
    // their node (`killB` stops node b at once).
    static void acrossNodes(int portA, int portB, Runnable killB) throws Exception {
        waitForBridge(portA, portB);
        List<Player> players = new ArrayList<>();
        for (int i = 0; i < 9; i++) players.add(new Player("p" + i + (i % 2 == 0 ? "@a" : "@b")));
        crowd(players, new int[] {portA, portB}, null);
        Player[] p = pair("white@a", portA, "black@b", portB);
        if (p == null) return;
        for (int game = 0; game < 2; game++) {  // the second is the rematch
            start(p[0], p[1]);
            for (int i = 0; i < 10; i++) {
                Player from = p[i % 2], to = p[1 - i % 2];
                from.service.move(i % 8, 1, i % 8, 0);
                if (i == 8) from.service.promotion(2);  // back to back with its move
                byte[] m = to.expect('m', 3000, "");
                check(m != null && m[1] == i % 8 && m[2] == 1 && m[3] == i % 8 && m[4] == 0,
                      "game " + game + ", move " + i + " across the nodes");
                if (i == 8) {
                    byte[] pr = to.expect('p', 3000, "");
                    check(pr != null && pr[1] == 2, "game " + game + ": the promotion across the nodes");
                }
            }
        }
        p[1].service.leave();
        p[0].expect('o', 3000, "");
        check(p[1].next(300) == null, "the side that left was told more: " + p[1].kinds);
        // The other way round: the player on node a is killed, and its
        // will reaches the one on node b.
        will(portB, portA);

        // Node b dies in a match: its player's host hears the connection
        // break; the opponent on node a gets no will (it died with the
        // node) and hears of it by the silence.
        p = pair("white@a", portA, "black@b", portB);
        if (p == null) return;
        start(p[0], p[1]);
        p[1].service.move(4, 1, 4, 3);
        p[0].expect('m', 3000, "");
        killB.run();
        byte[] lost = p[1].next(8000);
        check(lost != null && (lost[0] == 'd' || lost[0] == 'e'), "node b gone: its player was told " + p[1].kinds);
        p[0].expect('o', OnlineService.SILENT_MS + 3 * OnlineService.ALIVE_MS, "");
    }

    // A bridge comes up a moment after its broker, and a node may listen
    // before it serves as part of its cluster: wait until a message
    // published on one node reaches the other.
    static void waitForBridge(int portA, int portB) throws Exception {
        MQTT ma = new MQTT(), mb = new MQTT();
        ma.setHost("tcp://127.0.0.1:" + portA);
        mb.setHost("tcp://127.0.0.1:" + portB);
        BlockingConnection ca = ma.blockingConnection(), cb = mb.blockingConnection();
        ca.connect();
        cb.connect();
        ca.subscribe(new org.fusesource.mqtt.client.Topic[] {
            new org.fusesource.mqtt.client.Topic("vellumor/1/probe", QoS.AT_LEAST_ONCE)});
        boolean through = false;
        for (int i = 0; i < 100 && !through; i++) {  // up to 10 s
            cb.publish("vellumor/1/probe", new byte[] {1}, QoS.AT_LEAST_ONCE, false);
            org.fusesource.mqtt.client.Message m = ca.receive(100, TimeUnit.MILLISECONDS);
            if (m != null) {
                m.ack();
                through = true;
            }
        }
        check(through, "a message crossed from one node to the other");
        ca.disconnect();
        cb.disconnect();
    }

    static final String PORT_PROPERTY = "vellumor.test.defaultBrokerPort";

    /** A child process's output lines, read off a thread so that every wait is bounded. */
    static LinkedBlockingQueue<String> lines(Process p) {
        LinkedBlockingQueue<String> q = new LinkedBlockingQueue<>();
        Thread t = new Thread(() -> {
            try (BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
                for (String l; (l = r.readLine()) != null;) q.add(l);
            } catch (IOException e) {
                // the child is gone
            }
        });
        t.setDaemon(true);
        t.start();
        return q;
    }

    /** True when a socket listens on this port, and every such socket is bound to 127.0.0.1. */
    static boolean listensOnLoopbackOnly(int port) throws IOException {
        boolean any = false, others = false;
        for (String table : new String[] {"/proc/net/tcp", "/proc/net/tcp6"}) {
            for (String line : java.nio.file.Files.readAllLines(Path.of(table))) {
                String[] f = line.trim().split("\\s+");
                if (f.length < 4 || !f[3].equals("0A")) continue;  // LISTEN
                String[] local = f[1].split(":");
                if (Integer.parseInt(local[1], 16) != port) continue;
                any = true;
                others |= !local[0].equals("0100007F");
            }
        }
        return any && !others;
    }

    static boolean answersWithin(int port, boolean want, long ms) throws InterruptedException {
        for (long end = System.currentTimeMillis() + ms; System.currentTimeMillis() < end; Thread.sleep(50))
            if (PrivateBroker.answers(port) == want) return true;
        return PrivateBroker.answers(port) == want;
    }

    // With no address the host uses 127.0.0.1:47100 and starts a loopback
    // broker there when nothing answers; a second host on the machine finds
    // and uses it, and the broker ends with the host that started it, by
    // quitting or by being killed. The port is moved for the test only.
    static void defaultBroker() throws Exception {
        String[][] addresses = {{null, "47100"}, {"", "47100"}, {"mqtt://127.0.0.1:1883", "1883"}};
        for (String[] a : addresses) {
            BrokerAddress where = BrokerAddress.parse(a[0]);
            check(where.port == Integer.parseInt(a[1]) && where.host.equals("127.0.0.1")
                  && where.isDefault == (a[0] == null || a[0].isEmpty()), "address '" + a[0] + "' is " + where);
        }
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        for (String ending : new String[] {"quit", "kill"}) {
            int port = freePort();
            System.setProperty(PORT_PROPERTY, Integer.toString(port));
            check(BrokerAddress.parse(null).port == port, "the default port moves for tests");
            check(!PrivateBroker.answers(port), "port " + port + " is free");
            ProcessBuilder pb = new ProcessBuilder(java, "-D" + PORT_PROPERTY + "=" + port, "-cp",
                                                   System.getProperty("java.class.path"), OnlineCheck.class.getName(),
                                                   "default-host");
            pb.environment().remove("VELLUMOR_BROKER");
            pb.redirectError(ProcessBuilder.Redirect.INHERIT);
            Process first = pb.start();
            try {
                LinkedBlockingQueue<String> out = lines(first);
                String said = out.poll(10, TimeUnit.SECONDS);
                check("started".equals(said), ending + ": the first host said " + said);
                check(listensOnLoopbackOnly(port), ending + ": the private broker listens on loopback only");
                // This process is the second host: it finds the first one's broker.
                PrivateBroker mine = PrivateBroker.findOrStart(BrokerAddress.parse(null).port);
                check(mine == null, ending + ": the second host started a broker of its own");
                if (mine != null) mine.close();
                Player second = new Player("second");
                second.service.signIn(BrokerAddress.parse(null));
                byte[] g = second.expect('g', 5000, "");
                check(g != null && g[1] == 1, ending + ": the second host signed in");
                check("waiting".equals(out.poll(5, TimeUnit.SECONDS)), ending + ": the first host waits for a match");
                Thread.sleep(20);  // entry times are in milliseconds: the first host is the older
                second.enter();
                byte[] c = second.expect('c', 8000, "");
                check(c != null && c[1] == 6, ending + ": the second host plays black");
                second.service.ready();
                second.expect('s', 5000, "");
                second.service.move(1, 6, 1, 4);
                said = out.poll(5, TimeUnit.SECONDS);
                check("move 1 6 1 4".equals(said), ending + ": the first host was told " + said);
                if (ending.equals("quit")) {
                    first.getOutputStream().close();
                } else {
                    first.destroyForcibly();  // SIGKILL: no shutdown hook runs
                }
                check(first.waitFor(10, TimeUnit.SECONDS), ending + ": the first host ended");
                check(answersWithin(port, false, 5000), ending + ": the broker outlived the host that started it");
                // The opponent gone ('o', from the will) or the connection ('d', 'e'), then signed out.
                byte[] out0 = second.expect('g', 8000, "deo");
                check(out0 != null && out0[1] == 0, ending + ": the second host was told " + second.kinds);
                // Nothing answers now: the next sign-in starts a broker of its own.
                mine = PrivateBroker.findOrStart(port);
                check(mine != null && mine.alive(), ending + ": no broker started once the first had gone");
                if (mine != null) {
                    second.service.signIn(BrokerAddress.parse(null));
                    g = second.expect('g', 5000, "de");
                    check(g != null && g[1] == 1, ending + ": signed in to its own broker");
                    second.service.signOut();
                    mine.close();
                    check(!PrivateBroker.answers(port), ending + ": the broker stops when closed");
                }
            } finally {
                first.destroyForcibly();
            }
        }
    }

    /** The first host of defaultBroker: starts the broker and waits to be ended. */
    static void defaultHost() throws Exception {
        BrokerAddress where = BrokerAddress.parse(System.getenv("VELLUMOR_BROKER"));
        PrivateBroker mine = PrivateBroker.findOrStart(where.port);
        System.out.println(mine != null ? "started" : "found");
        try {
            Player me = new Player("first");
            me.service.signIn(where);
            me.expect('g', 5000, "");
            me.enter();
            System.out.println("waiting");
            me.expect('c', 8000, "");
            me.service.ready();
            me.expect('s', 5000, "");
            byte[] m = me.expect('m', 5000, "");
            if (m != null) System.out.println("move " + m[1] + " " + m[2] + " " + m[3] + " " + m[4]);
            System.out.flush();
            System.in.read();  // until the test closes our input (or kills us)
        } finally {
            if (mine != null) mine.close();
        }
    }

    static void run(String... command) throws Exception {
        Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        if (!p.waitFor(30, TimeUnit.SECONDS) || p.exitValue() != 0)
            throw new IOException(String.join(" ", command) + " failed: " + out);
    }

    // mqtts:// checks the broker's certificate against the name in the
    // address, not only its chain: one broker, one certificate for
    // "localhost", reached by that name and by its IP address.
    static void tls() throws Exception {
        Path dir = java.nio.file.Files.createTempDirectory("vellumor-tls");
        try {
            String d = dir.toString();
            run("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", d + "/ca.key", "-out", d + "/ca.crt", "-days", "2", "-subj", "/CN=vellumor test authority");
            run("openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", d + "/server.key", "-out", d + "/server.csr", "-subj", "/CN=localhost");
            java.nio.file.Files.writeString(dir.resolve("ext.cnf"), "subjectAltName=DNS:localhost\n");
            run("openssl", "x509", "-req", "-in", d + "/server.csr", "-CA", d + "/ca.crt", "-CAkey", d + "/ca.key",
                "-CAcreateserial", "-out", d + "/server.crt", "-days", "2", "-extfile", d + "/ext.cnf");
            // mosquitto started by root reads its key as the mosquitto user.
            java.nio.file.Files.setPosixFilePermissions(dir, java.nio.file.attribute.PosixFilePermissions.fromString("rwxr-xr-x"));
            java.nio.file.Files.setPosixFilePermissions(dir.resolve("server.key"),
                                                        java.nio.file.attribute.PosixFilePermissions.fromString("rw-r--r--"));
            java.security.KeyStore trust = java.security.KeyStore.getInstance("PKCS12");
            trust.load(null, null);
            try (java.io.InputStream in = java.nio.file.Files.newInputStream(dir.resolve("ca.crt"))) {
                trust.setCertificateEntry("ca", java.security.cert.CertificateFactory.getInstance("X.509")
                                                    .generateCertificate(in));
            }
            try (java.io.OutputStream o = java.nio.file.Files.newOutputStream(dir.resolve("trust.p12"))) {
                trust.store(o, "vellumor".toCharArray());
            }
            // Before the first use of TLS in this process: the default context reads them once.
            System.setProperty("javax.net.ssl.trustStore", d + "/trust.p12");
            System.setProperty("javax.net.ssl.trustStorePassword", "vellumor");
            System.setProperty("javax.net.ssl.trustStoreType", "PKCS12");
            try (PrivateBroker broker = broker("certfile " + d + "/server.crt\nkeyfile " + d + "/server.key\n")) {
                Object[][] cases = {{"localhost", true}, {"127.0.0.1", false}};
                for (Object[] c : cases) {
                    Player p = new Player("tls-" + c[0]);
                    p.service.signIn(BrokerAddress.parse("mqtts://" + c[0] + ":" + broker.port));
                    byte[] g = p.expect('g', 8000, "");
                    boolean in = g != null && g[1] == 1;
                    check(in == (Boolean) c[1], "mqtts://" + c[0] + ": signed in " + in + ", want " + c[1]);
                    p.service.signOut();
                }
            }
        } finally {
            try (java.util.stream.Stream<Path> files = java.nio.file.Files.list(dir)) {
                for (Path f : (Iterable<Path>) files::iterator) java.nio.file.Files.deleteIfExists(f);
            }
            java.nio.file.Files.deleteIfExists(dir);
        }
    }

    public static void main(String[] args) throws Exception {
        switch (args[0]) {
            case "pairing": pairing(); break;
            case "relay": relay(); break;
            case "garbage": garbage(); break;
            case "will":
                try (PrivateBroker broker = broker(null)) {
                    will(broker.port, broker.port);
                }
                break;
            case "broker-lost": brokerLost(); break;
            case "cluster": cluster(); break;
            case "nodes": {
                long pidB = Long.parseLong(args[3]);
                acrossNodes(Integer.parseInt(args[1]), Integer.parseInt(args[2]), () -> {
                    ProcessHandle.of(pidB).ifPresent(h -> {
                        h.destroyForcibly();
                        h.onExit().orTimeout(10, TimeUnit.SECONDS).join();
                    });
                });
                break;
            }
            case "peer": peer(Integer.parseInt(args[1])); break;
            case "default-broker": defaultBroker(); break;
            case "default-host": defaultHost(); break;
            case "tls": tls(); break;
            default: throw new IllegalArgumentException(args[0]);
        }
        System.out.println(failures.isEmpty() ? "OK " + args[0] : failures.size() + " failures");
        System.exit(failures.isEmpty() ? 0 : 1);
    }
}
