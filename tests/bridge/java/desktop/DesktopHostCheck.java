import java.util.Locale;

/**
 * The real desktop host class against the game's library: its stand-ins
 * for the phone's services answer as a player expects.
 */
public final class DesktopHostCheck {
    static String box(int[] g, int n) {
        StringBuilder s = new StringBuilder();
        for (int i = 0; i < n; i++) s.append(i > 0 ? " " : "").append(g[i]);
        return s.toString();
    }

    public static void main(String[] args) throws Exception {
        Probe.start();
        Locale.setDefault(new Locale("ko", "KR"));

        // The first call of the game brings the language and country once.
        Probe.checkEq(0, Probe.call("doViewBanner"), "exception pending");
        int[] g = Probe.globals();
        Probe.checkEq(1, g[Probe.G_COUNTRY], "language from the locale");
        Probe.checkEq(0, g[Probe.G_VIB], "first-run flag");
        Probe.checkEq(1, g[Probe.G_KOR], "country from the locale");
        Probe.checkEq(0, g[Probe.G_ACK], "no message yet");

        // Signing in reaches for the broker (VELLUMOR_BROKER: nothing listens
        // there): the game hears 'g' 0, and quick match closes at once.
        Probe.call("doGooPlayLogIn");
        byte[] m = Probe.awaitMessage(10000);
        Probe.checkEq("103 0", m == null ? "none" : m[0] + " " + m[1], "sign-in answer without a broker");
        Probe.checkEq(0, Probe.globals()[Probe.G_GOOPLAY], "not signed in");
        Probe.call("doMultiPlayRoomEnter");
        StringBuilder kinds = new StringBuilder();
        for (byte[] r; (r = Probe.awaitMessage(kinds.length() < 2 ? 3000 : 300)) != null;) kinds.append((char) r[0]);
        // 'w' then 'b' (a one-message mailbox keeps only the 'b').
        Probe.check(kinds.toString().matches("w?b"), "quick match without a broker: " + kinds);

        // A game report moves each online tally by one at most (whatever it
        // claims), never down, keeps it in the data folder and gives it back
        // to the game.
        Probe.call("doMutiPlayResult");  // 101 won, -102 lost
        g = Probe.globals();
        Probe.checkEq("1 0", g[Probe.G_WIN] + " " + g[Probe.G_LOSE], "tallies after a won game");
        Probe.call("doMutiPlayResult");
        g = Probe.globals();
        Probe.checkEq("2 0", g[Probe.G_WIN] + " " + g[Probe.G_LOSE], "tallies after a second report");
        Probe.checkEq("wins=2\nlosses=0\n", Probe.dataFile("online-tally.txt"), "tallies on disk");

        // Services without a desktop counterpart change nothing.
        int[] before = Probe.globals();
        for (String name : new String[] {"doAdView", "doFullAdView", "doHome", "doShare", "doLeaderboards",
                                         "doAchievement", "doSelectPlayers", "doInvitationInbox",
                                         "doBroadCastStart", "doPieceMove", "doPromotion", "doReMutlPlayStart",
                                         "doMutlPlayEnd", "doMultiPlayDelayEnd"}) {
            Probe.checkEq(0, Probe.call(name), name + " left an exception");
        }
        Probe.checkEq(box(before, before.length), box(Probe.globals(), before.length), "globals after quiet calls");
        System.exit(Probe.finish("desktop"));
    }
}
