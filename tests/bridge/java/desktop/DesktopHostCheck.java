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

        Probe.call("doGooPlayLogIn");
        g = Probe.globals();
        Probe.checkEq("103 1 0", box(g, 3), "sign-in answer");
        Probe.checkEq(1, g[Probe.G_GOOPLAY], "signed in");
        Probe.checkEq(1, g[Probe.G_ACK], "sign-in message waiting");

        Probe.call("doGooPlayLogOut");
        g = Probe.globals();
        Probe.checkEq("103 0 0", box(g, 3), "sign-out answer");
        Probe.checkEq(0, g[Probe.G_GOOPLAY], "signed out");

        Probe.call("doMultiPlayRoomEnter");
        Probe.checkEq("98 0", box(Probe.globals(), 2), "room answer 'b'");

        // Services without a desktop counterpart change nothing.
        int[] before = Probe.globals();
        for (String name : new String[] {"doAdView", "doFullAdView", "doHome", "doShare", "doLeaderboards",
                                         "doAchievement", "doSelectPlayers", "doInvitationInbox",
                                         "doBroadCastStart", "doPieceMove", "doPromotion", "doReMutlPlayStart",
                                         "doMutiPlayResult", "doMutlPlayEnd", "doMultiPlayDelayEnd"}) {
            Probe.checkEq(0, Probe.call(name), name + " left an exception");
        }
        Probe.checkEq(box(before, before.length), box(Probe.globals(), before.length), "globals after quiet calls");
        System.exit(Probe.finish("desktop"));
    }
}
