package com.Parnuvo.chess.zolt.desktop;

/**
 * The desktop's stand-in for the phone's reward adverts: where a phone shows
 * its full-screen advert on leaving a match, the player is given rings, once
 * for each match however often the advert is asked for (the lobby asks again
 * when it is left).
 */
public final class RingGrant {
    private final int amount;
    private int paidUpTo;

    /** matchesSoFar: matches already begun when the host starts counting. */
    public RingGrant(int amount, int matchesSoFar) {
        this.amount = amount;
        this.paidUpTo = matchesSoFar;
    }

    /** The rings to give now that the game has begun `matchesBegun` matches; 0 when none is due. */
    public int due(int matchesBegun) {
        if (matchesBegun <= paidUpTo) return 0;
        paidUpTo = matchesBegun;
        return amount;
    }
}
