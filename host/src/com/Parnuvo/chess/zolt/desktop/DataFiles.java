package com.Parnuvo.chess.zolt.desktop;

/** The host's own small files in the player's data folder. */
public interface DataFiles {
    /** The file's bytes, or null when it is missing or cannot be read. */
    byte[] read(String name);

    /** Replaces the file whole or not at all; false when it was not written. */
    boolean write(String name, byte[] data);
}
