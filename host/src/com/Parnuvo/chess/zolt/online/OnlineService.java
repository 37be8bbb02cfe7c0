package com.Parnuvo.chess.zolt.online;

import java.net.URISyntaxException;
import java.security.NoSuchAlgorithmException;
import java.security.SecureRandom;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;

import org.fusesource.hawtbuf.Buffer;
import org.fusesource.hawtbuf.UTF8Buffer;
import org.fusesource.hawtdispatch.Dispatch;
import org.fusesource.hawtdispatch.DispatchQueue;
import org.fusesource.mqtt.client.Callback;
import org.fusesource.mqtt.client.CallbackConnection;
import org.fusesource.mqtt.client.ExtendedListener;
import org.fusesource.mqtt.client.MQTT;
import org.fusesource.mqtt.client.QoS;
import org.fusesource.mqtt.client.Topic;

/**
 * The desktop's multiplayer service: quick matches and the relay of a
 * match's moves through an MQTT broker. The broker is the whole service;
 * every host is a client of it and nothing depends on state that one broker
 * node keeps to itself (no retained messages, no shared subscriptions), so
 * a bridged or clustered broker serves as well as one.
 *
 * Pairing (see the README): waiting players announce themselves on the
 * lobby topic; a newer one proposes to the oldest it knows, over that one's
 * private inbox, a fresh room; the older one accepts only when it has no
 * proposal of its own in flight; the proposer confirms. Proposals only go
 * from newer to older, so they never wait on each other in a circle, and
 * the oldest free player always accepts: pairs form two by two. The older
 * player of a pair plays white.
 *
 * Every call runs on one serial queue, the connection's own; the game's
 * calls are handed to it and never wait.
 */
public final class OnlineService {
    /** Where the service's news goes: 13-byte messages for the game. */
    public interface Events {
        void message(byte[] message);

        /** Connected; the tallies can go to the game. */
        default void signedIn() {}
    }

    static final String PREFIX = "vellumor/1/";
    static final String LOBBY = PREFIX + "lobby";
    static final long ANNOUNCE_MS = 1000, CANDIDATE_TTL_MS = 3500, PROPOSAL_MS = 2000, RETRY_MS = 300;
    // In a match: "still here" this often; an opponent silent this long has
    // gone with its broker node (whose will for it went too).
    static final long ALIVE_MS = 2000, SILENT_MS = 8000;

    private enum State { OFFLINE, IDLE, WAITING, PLAYING }

    private final Events events;
    private final SecureRandom random = new SecureRandom();
    private final DispatchQueue queue = Dispatch.createQueue("vellumor online");
    private final String name;  // for stderr lines
    private CallbackConnection connection;
    private BrokerAddress address;
    private State state = State.OFFLINE;
    private boolean connectedOnce;
    private String myId, myWill;

    // Waiting.
    private long entered;
    private int waitGeneration;
    private final Map<String, Long> candidateEntered = new HashMap<>();
    private final Map<String, Long> candidateSeen = new HashMap<>();
    private final Map<String, Long> tried = new HashMap<>();
    private Proposal outgoing;  // ours, to an older player
    private Proposal accepted;  // theirs, accepted, not yet confirmed
    private boolean retrying;

    // Playing.
    private String room, peerWill;
    private int colour, sendSeq, recvSeq, myReadies, peerReadies, started;
    private int matchGeneration;
    private long lastHeard;

    private static final class Proposal {
        final String peer, room;
        String peerWill;
        final int generation;

        Proposal(String peer, String room, String peerWill, int generation) {
            this.peer = peer;
            this.room = room;
            this.peerWill = peerWill;
            this.generation = generation;
        }
    }

    public OnlineService(Events events, String name) {
        this.events = events;
        this.name = name;
    }

    // ---------------------------------------------------------------- calls from the game (any thread)

    /** Connects; 'g' 1 once connected, else 'g' 0 and one line on stderr. */
    public void signIn(BrokerAddress where) { queue.execute(() -> connect(where)); }

    public void signOut() { queue.execute(this::disconnect); }

    /** Quick match: 'w' at once, 'c' with the colour once paired. */
    public void enterQuickMatch() { queue.execute(this::enter); }

    /** The game is ready to start (the first game, or a rematch): 's' once both sides are. */
    public void ready() { queue.execute(this::sendReady); }

    public void move(int a, int b, int c, int d) {
        queue.execute(() -> {
            if (!Frames.validMove(a, b, c, d)) {
                note("the game asked to send a move off the board (" + a + "," + b + "," + c + "," + d + ")");
                return;
            }
            sendFrame(Frames.MOVE, a, b, c, d);
        });
    }

    public void promotion(int kind) {
        queue.execute(() -> {
            if (kind < 0 || kind > 3) {
                note("the game asked to send promotion " + kind);
                return;
            }
            sendFrame(Frames.PROMOTION, kind, 0, 0, 0);
        });
    }

    /** Leaves the lobby or the match; the other side is told 'o'. Never paired afterwards. */
    public void leave() { queue.execute(this::leaveNow); }

    /** Runs on the service's queue after everything asked so far (tests). */
    void sync() throws InterruptedException {
        java.util.concurrent.CountDownLatch done = new java.util.concurrent.CountDownLatch(1);
        queue.execute(done::countDown);
        done.await(5, TimeUnit.SECONDS);
    }

    // Seen by tests on the service's queue.
    String roomForTests() { return room; }
    int colourForTests() { return colour; }
    String idForTests() { return myId; }

    // ---------------------------------------------------------------- connection

    private void note(String what) { System.err.println("[" + name + "] " + what); }

    private String hex128() {
        byte[] b = new byte[16];
        random.nextBytes(b);
        StringBuilder s = new StringBuilder();
        for (byte x : b) s.append(String.format("%02x", x & 0xff));
        return s.toString();
    }

    private void send(byte[] message) { events.message(message); }

    private static byte[] message(char kind, int arg) {
        byte[] m = new byte[13];
        m[0] = (byte) kind;
        m[1] = (byte) arg;
        return m;
    }

    private static byte[] message(char kind) { return message(kind, 0); }

    private static byte[] moveMessage(byte[] args) {
        byte[] m = new byte[13];
        m[0] = 'm';
        System.arraycopy(args, 0, m, 1, 4);
        return m;
    }

    private void connect(BrokerAddress where) {
        if (connection != null && where.toString().equals(String.valueOf(address))) {
            // Signed in already, or on the way: the answer is the same.
            if (state != State.OFFLINE) {
                send(message('g', 1));
                events.signedIn();
            }
            return;
        }
        if (connection != null) disconnect();
        address = where;
        myId = hex128();
        myWill = hex128();
        MQTT mqtt = new MQTT();
        try {
            mqtt.setHost(where.clientUri());
        } catch (URISyntaxException e) {
            failSignIn("not an address (" + e.getReason() + ")");
            return;
        }
        if (where.tls) {
            try {
                mqtt.setSslContext(CheckedTls.context());
            } catch (NoSuchAlgorithmException e) {
                failSignIn("no TLS on this system");
                return;
            }
        }
        if (where.user != null) mqtt.setUserName(where.user);
        if (where.password != null) mqtt.setPassword(where.password);
        mqtt.setClientId("vellumor-" + myId);
        mqtt.setCleanSession(true);
        mqtt.setKeepAlive((short) 5);
        mqtt.setWillTopic(PREFIX + "gone/" + myWill);
        mqtt.setWillMessage("gone");
        mqtt.setWillQos(QoS.AT_LEAST_ONCE);
        mqtt.setWillRetain(false);
        // A broker that cannot be reached at sign-in is said at once; one
        // lost later is tried again for about two seconds.
        mqtt.setConnectAttemptsMax(1);
        mqtt.setReconnectAttemptsMax(3);
        mqtt.setReconnectDelay(200);
        mqtt.setReconnectDelayMax(1000);
        mqtt.setReconnectBackOffMultiplier(2);
        mqtt.setDispatchQueue(queue);
        final CallbackConnection c = mqtt.callbackConnection();
        connection = c;
        connectedOnce = false;
        c.listener(new ExtendedListener() {
            @Override public void onConnected() {
                if (connection == c && state == State.OFFLINE) {
                    state = State.IDLE;
                    note("connected again to the broker at " + address);
                }
            }

            @Override public void onDisconnected() {
                if (connection == c) faltered();
            }

            @Override public void onPublish(UTF8Buffer topic, Buffer payload, Callback<Callback<Void>> done) {
                done.onSuccess(null);
                if (connection == c) received(topic.toString(), payload.toByteArray());
            }

            @Override public void onPublish(UTF8Buffer topic, Buffer payload, Runnable ack) {
                ack.run();
                if (connection == c) received(topic.toString(), payload.toByteArray());
            }

            @Override public void onFailure(Throwable value) {
                // Before the first connection the sign-in's answer says it.
                if (connection == c && connectedOnce) lost("the broker at " + address + " is gone (" + value.getMessage() + ")");
            }
        });
        c.connect(new Callback<Void>() {
            @Override public void onSuccess(Void v) {
                if (connection != c) return;
                connectedOnce = true;
                state = State.IDLE;
                note("signed in to the broker at " + address);
                send(message('g', 1));
                events.signedIn();
            }

            @Override public void onFailure(Throwable value) {
                if (connection != c) return;
                connection = null;
                failSignIn(String.valueOf(value.getMessage()));
            }
        });
    }

    private void failSignIn(String why) {
        state = State.OFFLINE;
        note("online play: cannot reach the broker at " + address + ": " + why);
        send(message('g', 0));
    }

    private void disconnect() {
        leaveNow();
        CallbackConnection c = connection;
        connection = null;
        state = State.OFFLINE;
        if (c != null) c.disconnect(null);
        send(message('g', 0));
    }

    // The connection broke: a match in progress cannot go on (its moves in
    // flight are lost, and the broker has told the other side through our
    // last will), the lobby is left; the client tries to connect again.
    private void faltered() {
        if (state == State.OFFLINE) return;
        note("the connection to the broker at " + address + " broke");
        if (state == State.PLAYING) {
            endGame();
            send(message('d'));
        } else if (state == State.WAITING) {
            leaveLobby();
            send(message('b'));
        }
        state = State.OFFLINE;
    }

    // Lost for good: network error, and signed out.
    private void lost(String why) {
        faltered();
        note(why);
        // The library has given the connection up already.
        connection = null;
        state = State.OFFLINE;
        send(message('e'));
        send(message('g', 0));
    }

    private void publish(String topic, byte[] payload) { publish(topic, payload, QoS.AT_LEAST_ONCE); }

    private void publish(String topic, byte[] payload, QoS qos) {
        if (connection == null) return;
        connection.publish(topic, payload, qos, false, null);
    }

    private void subscribe(List<String> topics, Runnable then) {
        if (connection == null) return;
        Topic[] t = new Topic[topics.size()];
        for (int i = 0; i < t.length; i++) t[i] = new Topic(topics.get(i), QoS.AT_LEAST_ONCE);
        final CallbackConnection c = connection;
        c.subscribe(t, new Callback<byte[]>() {
            @Override public void onSuccess(byte[] granted) {
                if (connection == c && then != null) then.run();
            }

            @Override public void onFailure(Throwable value) {
                if (connection == c) lost("the broker refused a subscription (" + value.getMessage() + ")");
            }
        });
    }

    private void unsubscribe(String... topics) {
        if (connection == null || topics.length == 0) return;
        UTF8Buffer[] t = new UTF8Buffer[topics.length];
        for (int i = 0; i < t.length; i++) t[i] = new UTF8Buffer(topics[i]);
        connection.unsubscribe(t, null);
    }

    private static String inbox(String id) { return PREFIX + "inbox/" + id; }
    private static String gone(String will) { return PREFIX + "gone/" + will; }
    private static String roomTopic(String room, int fromColour) { return PREFIX + "room/" + room + "/" + fromColour; }

    // ---------------------------------------------------------------- quick match

    private void enter() {
        send(message('w'));
        if (state == State.OFFLINE) {
            note("online play: not signed in");
            send(message('b'));
            return;
        }
        if (state == State.WAITING) return;
        if (state == State.PLAYING) leaveNow();
        state = State.WAITING;
        entered = System.currentTimeMillis();
        final int generation = ++waitGeneration;
        candidateEntered.clear();
        candidateSeen.clear();
        tried.clear();
        outgoing = accepted = null;
        subscribe(List.of(LOBBY, inbox(myId)), () -> {
            if (state == State.WAITING && waitGeneration == generation) announce(generation);
        });
    }

    // Announced again every second: a lobby topic keeps nothing for players
    // who subscribe later.
    private void announce(int generation) {
        if (state != State.WAITING || waitGeneration != generation) return;
        publish(LOBBY, Frames.line("HELLO", myId, Long.toString(entered)));
        long now = System.currentTimeMillis();
        candidateSeen.entrySet().removeIf(e -> {
            boolean stale = now - e.getValue() > CANDIDATE_TTL_MS;
            if (stale) candidateEntered.remove(e.getKey());
            return stale;
        });
        queue.executeAfter(ANNOUNCE_MS, TimeUnit.MILLISECONDS, () -> announce(generation));
        propose();
    }

    // Earlier entry first; the id settles a tie the same way on both sides.
    private static boolean before(long enteredA, String idA, long enteredB, String idB) {
        return enteredA != enteredB ? enteredA < enteredB : idA.compareTo(idB) < 0;
    }

    private void propose() {
        if (state != State.WAITING || outgoing != null || accepted != null) return;
        long now = System.currentTimeMillis();
        String best = null;
        long bestEntered = 0;
        for (Map.Entry<String, Long> e : candidateEntered.entrySet()) {
            String id = e.getKey();
            long t = e.getValue();
            if (!before(t, id, entered, myId)) continue;  // only to older players
            Long last = tried.get(id);
            if (last != null && now - last < RETRY_MS) continue;
            if (best == null || before(t, id, bestEntered, best)) {
                best = id;
                bestEntered = t;
            }
        }
        if (best == null) {
            if (!tried.isEmpty() && !retrying) {
                retrying = true;
                queue.executeAfter(RETRY_MS, TimeUnit.MILLISECONDS, () -> {
                    retrying = false;
                    propose();
                });
            }
            return;
        }
        tried.put(best, now);
        final Proposal p = new Proposal(best, hex128(), null, waitGeneration);
        outgoing = p;
        // Listening in the room before asking, so nothing the other side
        // sends there once it agrees can be missed.
        subscribe(List.of(roomTopic(p.room, 0)), () -> {
            if (outgoing != p) return;
            publish(inbox(p.peer), Frames.line("PROPOSE", myId, Long.toString(entered), p.room, myWill));
            queue.executeAfter(PROPOSAL_MS, TimeUnit.MILLISECONDS, () -> {
                if (outgoing != p) return;
                publish(inbox(p.peer), Frames.line("CANCEL", myId, p.room));
                dropOutgoing();
                propose();
            });
        });
    }

    private void dropOutgoing() {
        if (outgoing == null) return;
        unsubscribe(roomTopic(outgoing.room, 0));
        outgoing = null;
    }

    private void dropAccepted() {
        if (accepted == null) return;
        unsubscribe(roomTopic(accepted.room, 6), gone(accepted.peerWill));
        accepted = null;
    }

    private void seen(String id, long when) {
        if (id.equals(myId)) return;
        candidateEntered.put(id, when);
        candidateSeen.put(id, System.currentTimeMillis());
    }

    private void pairing(String topic, String[] w) {
        String verb = w[0], from = w[1];
        if (from.equals(myId)) return;
        boolean lobby = topic.equals(LOBBY);
        if (lobby != (verb.equals("HELLO") || verb.equals("GONE"))) return;  // each on its own topic
        switch (verb) {
            case "HELLO":
                if (state != State.WAITING) return;
                seen(from, Long.parseLong(w[2]));
                publish(inbox(from), Frames.line("HERE", myId, Long.toString(entered)));
                propose();
                break;
            case "HERE":
                if (state != State.WAITING) return;
                seen(from, Long.parseLong(w[2]));
                propose();
                break;
            case "GONE":
                candidateEntered.remove(from);
                candidateSeen.remove(from);
                break;
            case "PROPOSE": {
                String r = w[3];
                long theirs = Long.parseLong(w[2]);
                boolean free = state == State.WAITING && outgoing == null && accepted == null;
                // Only a newer player may propose to an older one.
                if (!free || !before(entered, myId, theirs, from)) {
                    publish(inbox(from), Frames.line("REFUSE", myId, r));
                    return;
                }
                final Proposal p = new Proposal(from, r, w[4], waitGeneration);
                accepted = p;
                subscribe(List.of(roomTopic(r, 6), gone(p.peerWill)), () -> {
                    if (accepted != p) return;
                    publish(inbox(from), Frames.line("ACCEPT", myId, r, myWill));
                    queue.executeAfter(PROPOSAL_MS, TimeUnit.MILLISECONDS, () -> {
                        if (accepted == p) {
                            dropAccepted();
                            propose();
                        }
                    });
                });
                break;
            }
            case "ACCEPT": {
                final Proposal p = outgoing;
                if (p == null || !p.peer.equals(from) || !p.room.equals(w[2]) || state != State.WAITING) {
                    publish(inbox(from), Frames.line("CANCEL", myId, w[2]));
                    return;
                }
                p.peerWill = w[3];
                subscribe(List.of(gone(p.peerWill)), () -> {
                    if (outgoing != p || state != State.WAITING) {
                        unsubscribe(gone(p.peerWill));
                        publish(roomTopic(p.room, 6), Frames.frame(Frames.LEFT, 0, 0, 0, 0, 0));
                        return;
                    }
                    outgoing = null;
                    publish(inbox(from), Frames.line("CONFIRM", myId, p.room));
                    startGame(p, 6);
                });
                break;
            }
            case "CONFIRM": {
                final Proposal p = accepted;
                if (p == null || !p.peer.equals(from) || !p.room.equals(w[2]) || state != State.WAITING) {
                    // The proposer counts on a game that this side has given
                    // up: it hears that the opponent left.
                    publish(roomTopic(w[2], 0), Frames.frame(Frames.LEFT, 0, 0, 0, 0, 0));
                    return;
                }
                accepted = null;
                startGame(p, 0);
                break;
            }
            case "REFUSE":
                if (outgoing != null && outgoing.peer.equals(from) && outgoing.room.equals(w[2])) {
                    dropOutgoing();
                    propose();
                }
                break;
            case "CANCEL":
                if (accepted != null && accepted.peer.equals(from) && accepted.room.equals(w[2])) {
                    dropAccepted();
                    propose();
                }
                break;
            default:
                break;
        }
    }

    private void leaveLobby() {
        publish(LOBBY, Frames.line("GONE", myId));
        if (outgoing != null) publish(inbox(outgoing.peer), Frames.line("CANCEL", myId, outgoing.room));
        dropOutgoing();
        if (accepted != null) publish(inbox(accepted.peer), Frames.line("REFUSE", myId, accepted.room));
        dropAccepted();
        unsubscribe(LOBBY, inbox(myId));
        ++waitGeneration;
        candidateEntered.clear();
        candidateSeen.clear();
        tried.clear();
    }

    // ---------------------------------------------------------------- the match

    private void startGame(Proposal p, int myColour) {
        // The room and the peer's will are subscribed already.
        leaveLobby();
        state = State.PLAYING;
        room = p.room;
        peerWill = p.peerWill;
        colour = myColour;
        sendSeq = recvSeq = myReadies = peerReadies = started = 0;
        lastHeard = System.currentTimeMillis();
        final int generation = ++matchGeneration;
        queue.executeAfter(ALIVE_MS, TimeUnit.MILLISECONDS, () -> keepAlive(generation));
        note("paired: playing " + (myColour == 0 ? "white" : "black"));
        send(message('c', myColour));
    }

    private void keepAlive(int generation) {
        if (state != State.PLAYING || matchGeneration != generation) return;
        long silent = System.currentTimeMillis() - lastHeard;
        if (silent > SILENT_MS) {
            note("nothing from the opponent for " + silent / 1000 + " s; the match is closed");
            sendFrame(Frames.LEFT, 0, 0, 0, 0);
            endGame();
            send(message('o'));
            return;
        }
        // Outside the sequence, so losing one costs nothing.
        publish(roomTopic(room, colour), Frames.frame(Frames.ALIVE, 0, 0, 0, 0, 0), QoS.AT_MOST_ONCE);
        queue.executeAfter(ALIVE_MS, TimeUnit.MILLISECONDS, () -> keepAlive(generation));
    }

    private void sendFrame(byte kind, int a, int b, int c, int d) {
        if (state != State.PLAYING) return;
        publish(roomTopic(room, colour), Frames.frame(kind, sendSeq++, a, b, c, d));
    }

    private void sendReady() {
        if (state != State.PLAYING) return;
        sendFrame(Frames.READY, 0, 0, 0, 0);
        ++myReadies;
        startIfBothReady();
    }

    private void startIfBothReady() {
        while (started < myReadies && started < peerReadies) {
            ++started;
            send(message('s'));
        }
    }

    private void endGame() {
        ++matchGeneration;
        unsubscribe(roomTopic(room, 6 - colour), gone(peerWill));
        state = State.IDLE;
        room = peerWill = null;
    }

    private void leaveNow() {
        if (state == State.WAITING) {
            leaveLobby();
            state = State.IDLE;
        } else if (state == State.PLAYING) {
            sendFrame(Frames.LEFT, 0, 0, 0, 0);
            endGame();
        }
    }

    private void peerFrame(byte[] payload) {
        Frames.Frame f = Frames.parse(payload);
        if (f != null) lastHeard = System.currentTimeMillis();
        if (f != null && f.kind == Frames.ALIVE) return;
        if (f != null && f.seq < recvSeq) return;  // a copy delivered twice
        if (f == null || f.seq != recvSeq) {
            note("the opponent's host sent a frame that is not ours; the match is closed");
            sendFrame(Frames.LEFT, 0, 0, 0, 0);
            endGame();
            send(message('e'));
            return;
        }
        ++recvSeq;
        switch (f.kind) {
            case Frames.MOVE: send(moveMessage(f.args)); break;
            case Frames.PROMOTION: send(message('p', f.args[0])); break;
            case Frames.READY:
                ++peerReadies;
                startIfBothReady();
                break;
            case Frames.LEFT:
                endGame();
                send(message('o'));
                break;
            default: break;
        }
    }

    private void received(String topic, byte[] payload) {
        if (state == State.PLAYING) {
            if (topic.equals(roomTopic(room, 6 - colour))) {
                peerFrame(payload);
                return;
            }
            if (topic.equals(gone(peerWill))) {
                note("the opponent's connection died");
                endGame();
                send(message('o'));
                return;
            }
        }
        if (topic.equals(LOBBY) || topic.equals(inbox(myId))) {
            String[] w = Frames.parseLine(payload);
            if (w != null) pairing(topic, w);
        }
    }

    /** Where the side of the given colour sends its frames (tests). */
    static String roomTopicForTests(String room, int fromColour) { return roomTopic(room, fromColour); }
}
