package com.Parnuvo.chess.zolt.online;

import java.nio.charset.StandardCharsets;
import java.util.regex.Pattern;

/**
 * What the hosts send each other. Everything that arrives is checked here
 * before anything acts on it: a peer is outside input.
 *
 * Game frames are 9 bytes: 'V', version 1, kind, sequence number (16 bits,
 * big-endian, 0 for the first frame of a game), then four argument bytes:
 * 'M' a move (four squares 0..7, or all four 10 for a passed turn), 'P' a
 * promotion (0..3, then zeros), 'R' ready for the next game and 'L' left
 * (zeros). 'A', "still here", is sent every few seconds outside the
 * sequence (number 0, zeros): a host whose broker node dies leaves no will
 * on the other nodes, and its silence is what tells the opponent.
 *
 * Pairing messages are short ASCII lines of space-separated words.
 */
final class Frames {
    private Frames() {}

    static final int SIZE = 9;
    static final byte MAGIC = 'V', VERSION = 1;
    static final byte MOVE = 'M', PROMOTION = 'P', READY = 'R', LEFT = 'L', ALIVE = 'A';
    static final int PASS = 10;

    static byte[] frame(byte kind, int seq, int a, int b, int c, int d) {
        return new byte[] {MAGIC, VERSION, kind, (byte) (seq >> 8), (byte) seq, (byte) a, (byte) b, (byte) c, (byte) d};
    }

    /** A checked game frame. */
    static final class Frame {
        final byte kind;
        final int seq;
        final byte[] args;

        Frame(byte kind, int seq, byte[] args) {
            this.kind = kind;
            this.seq = seq;
            this.args = args;
        }
    }

    static boolean validMove(int a, int b, int c, int d) {
        if (a == PASS && b == PASS && c == PASS && d == PASS) return true;
        return inBoard(a) && inBoard(b) && inBoard(c) && inBoard(d);
    }

    private static boolean inBoard(int v) { return v >= 0 && v <= 7; }

    private static boolean zeros(byte[] args) { return args[0] == 0 && args[1] == 0 && args[2] == 0 && args[3] == 0; }

    /** The frame, or null when it is not one a well-behaved peer sends. */
    static Frame parse(byte[] p) {
        if (p == null || p.length != SIZE || p[0] != MAGIC || p[1] != VERSION) return null;
        byte kind = p[2];
        int seq = ((p[3] & 0xff) << 8) | (p[4] & 0xff);
        byte[] args = {p[5], p[6], p[7], p[8]};
        switch (kind) {
            case MOVE:
                if (!validMove(args[0], args[1], args[2], args[3])) return null;
                break;
            case PROMOTION:
                if (args[0] < 0 || args[0] > 3 || args[1] != 0 || args[2] != 0 || args[3] != 0) return null;
                break;
            case ALIVE:
                if (seq != 0 || !zeros(args)) return null;
                break;
            case READY:
            case LEFT:
                if (!zeros(args)) return null;
                break;
            default:
                return null;
        }
        return new Frame(kind, seq, args);
    }

    // Pairing. Ids and room names are 128 random bits in hex; times are
    // milliseconds since 1970.
    private static final Pattern HEX = Pattern.compile("[0-9a-f]{32}");
    private static final Pattern NUMBER = Pattern.compile("[0-9]{1,15}");
    static final int LINE_MAX = 200;

    static byte[] line(String... words) { return String.join(" ", words).getBytes(StandardCharsets.US_ASCII); }

    /** The words of a pairing line whose shape fits its verb, or null. */
    static String[] parseLine(byte[] p) {
        if (p == null || p.length == 0 || p.length > LINE_MAX) return null;
        for (byte b : p)
            if (b < 0x20 || b > 0x7e) return null;
        String[] w = new String(p, StandardCharsets.US_ASCII).split(" ", -1);
        String shape;
        switch (w[0]) {
            case "HELLO": case "HERE": shape = "hn"; break;        // id, entered
            case "GONE": shape = "h"; break;                      // id
            case "PROPOSE": shape = "hnhh"; break;                // id, entered, room, will
            case "ACCEPT": shape = "hhh"; break;                  // id, room, will
            case "CONFIRM": case "REFUSE": case "CANCEL": shape = "hh"; break;  // id, room
            default: return null;
        }
        if (w.length != shape.length() + 1) return null;
        for (int i = 0; i < shape.length(); i++) {
            Pattern want = shape.charAt(i) == 'h' ? HEX : NUMBER;
            if (!want.matcher(w[i + 1]).matches()) return null;
        }
        return w;
    }
}
