package com.Parnuvo.chess.zolt.desktop;

import java.nio.charset.StandardCharsets;

/**
 * The player's online wins and losses, which a phone's game service would
 * keep: "wins=N" and "losses=N" in a file of the data folder.
 */
public final class Tallies {
    public static final String FILE = "online-tally.txt";

    private final DataFiles files;
    private int wins, losses;

    private Tallies(DataFiles files, int wins, int losses) {
        this.files = files;
        this.wins = wins;
        this.losses = losses;
    }

    public int wins() { return wins; }
    public int losses() { return losses; }

    public static Tallies load(DataFiles files) {
        int w = 0, l = 0;
        byte[] data = files.read(FILE);
        if (data != null) {
            for (String raw : new String(data, StandardCharsets.UTF_8).split("\n")) {
                String[] kv = raw.strip().split("=", 2);
                if (kv.length != 2) continue;
                int n;
                try {
                    n = Integer.parseInt(kv[1].strip());
                } catch (NumberFormatException e) {
                    continue;
                }
                if (n < 0) continue;
                if (kv[0].strip().equals("wins")) w = n;
                else if (kv[0].strip().equals("losses")) l = n;
            }
        }
        return new Tallies(files, w, l);
    }

    /**
     * A game report: the game's counts, already counting the game just
     * played. Each report adds at most one to each count and takes nothing
     * away, so a report sent twice, or one with nonsense in it, cannot
     * change what the player earned.
     */
    public boolean report(int reportedWins, int reportedLosses) {
        int w = reportedWins > wins ? wins + 1 : wins;
        int l = reportedLosses > losses ? losses + 1 : losses;
        if (w == wins && l == losses) return true;
        String text = "wins=" + w + "\nlosses=" + l + "\n";
        if (!files.write(FILE, text.getBytes(StandardCharsets.UTF_8))) {
            System.err.println("[host] the online tallies could not be saved in " + FILE);
            return false;
        }
        wins = w;
        losses = l;
        return true;
    }
}
