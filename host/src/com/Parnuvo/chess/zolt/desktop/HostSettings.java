package com.Parnuvo.chess.zolt.desktop;

import java.nio.charset.StandardCharsets;

/**
 * The desktop host's settings file in the data folder, kept by the player:
 * "key=value" lines, '#' starts a comment. A missing file is written with
 * the defaults so that the player finds something to edit; a file the host
 * cannot use is reported and left as it is.
 */
public final class HostSettings {
    public static final String FILE = "desktop-host.txt";
    public static final String RINGS_PER_MATCH = "rings-per-match";
    /** Two finished games buy a record note (5,000) from a new profile's 3,000. */
    public static final int DEFAULT_RINGS_PER_MATCH = 1000;
    public static final int MAX_RINGS_PER_MATCH = 100_000;

    private final int ringsPerMatch;

    private HostSettings(int ringsPerMatch) { this.ringsPerMatch = ringsPerMatch; }

    public int ringsPerMatch() { return ringsPerMatch; }

    static String defaultText() {
        return "# Settings of the game's desktop host.\n"
            + "# Rings given when a match is left, in place of the phone's reward adverts\n"
            + "# (0 to " + MAX_RINGS_PER_MATCH + "; 0 turns the grant off).\n"
            + RINGS_PER_MATCH + "=" + DEFAULT_RINGS_PER_MATCH + "\n";
    }

    public static HostSettings load(DataFiles files) {
        byte[] data = files.read(FILE);
        if (data == null) {
            // Missing, or unreadable: the game's writer refuses to replace a
            // file it could not read, so only a missing one is created.
            files.write(FILE, defaultText().getBytes(StandardCharsets.UTF_8));
            return new HostSettings(DEFAULT_RINGS_PER_MATCH);
        }
        int rings = DEFAULT_RINGS_PER_MATCH;
        for (String raw : new String(data, StandardCharsets.UTF_8).split("\n", -1)) {
            String line = raw.strip();
            if (line.isEmpty() || line.startsWith("#")) continue;
            int eq = line.indexOf('=');
            String key = eq < 0 ? line : line.substring(0, eq).strip();
            if (!key.equals(RINGS_PER_MATCH)) continue;
            String value = eq < 0 ? "" : line.substring(eq + 1).strip();
            try {
                int n = Integer.parseInt(value);
                if (n < 0 || n > MAX_RINGS_PER_MATCH) throw new NumberFormatException();
                rings = n;
            } catch (NumberFormatException e) {
                System.err.println("[host] " + FILE + ": " + RINGS_PER_MATCH + " must be a whole number from 0 to "
                                   + MAX_RINGS_PER_MATCH + ", not \"" + value + "\"; using "
                                   + DEFAULT_RINGS_PER_MATCH);
                rings = DEFAULT_RINGS_PER_MATCH;
            }
        }
        return new HostSettings(rings);
    }
}
