package com.Parnuvo.chess.zolt.online;

import java.net.URI;
import java.net.URISyntaxException;

/**
 * Where the broker is: mqtt://[user:password@]host:port, or mqtts:// for
 * TLS. Without an address the host uses a private broker on loopback.
 */
public final class BrokerAddress {
    public static final String DEFAULT_HOST = "127.0.0.1";
    public static final int DEFAULT_PORT = 47100;

    public final boolean tls;
    public final String host;
    public final int port;
    public final String user;      // null when none
    public final String password;  // null when none
    /** The default address, where the host may start its own broker. */
    public final boolean isDefault;

    private BrokerAddress(boolean tls, String host, int port, String user, String password, boolean isDefault) {
        this.tls = tls;
        this.host = host;
        this.port = port;
        this.user = user;
        this.password = password;
        this.isDefault = isDefault;
    }

    /**
     * The default port. Tests move it (a system property that nothing a
     * player starts sets) so that runs side by side never share a broker.
     */
    static int defaultPort() {
        Integer p = Integer.getInteger("vellumor.test.defaultBrokerPort");
        return p != null && p > 0 && p <= 65535 ? p : DEFAULT_PORT;
    }

    public static BrokerAddress loopback(int port) {
        return new BrokerAddress(false, DEFAULT_HOST, port, null, null, true);
    }

    /** The address in VELLUMOR_BROKER's form; null or empty is the default. */
    public static BrokerAddress parse(String text) {
        if (text == null || text.isEmpty()) return loopback(defaultPort());
        URI uri;
        try {
            uri = new URI(text);
        } catch (URISyntaxException e) {
            throw new IllegalArgumentException("not an address: " + e.getReason());
        }
        String scheme = uri.getScheme();
        boolean tls;
        if ("mqtt".equals(scheme)) tls = false;
        else if ("mqtts".equals(scheme)) tls = true;
        else throw new IllegalArgumentException("the address must start with mqtt:// or mqtts://");
        String host = uri.getHost();
        if (host == null || host.isEmpty()) throw new IllegalArgumentException("the address has no host");
        int port = uri.getPort();
        if (port <= 0) port = tls ? 8883 : 1883;
        if (port > 65535) throw new IllegalArgumentException("the port is out of range");
        if ((uri.getPath() != null && !uri.getPath().isEmpty() && !uri.getPath().equals("/")) || uri.getQuery() != null
            || uri.getFragment() != null) {
            throw new IllegalArgumentException("the address must be only mqtt://[user:password@]host:port");
        }
        String user = null, password = null;
        String info = uri.getUserInfo();  // percent-decoded
        if (info != null) {
            int colon = info.indexOf(':');
            user = colon < 0 ? info : info.substring(0, colon);
            password = colon < 0 ? null : info.substring(colon + 1);
        }
        return new BrokerAddress(tls, host, port, user, password, false);
    }

    /** For the client library: "tcp://host:port" or "tls://host:port". */
    String clientUri() {
        String h = host.contains(":") && !host.startsWith("[") ? "[" + host + "]" : host;
        return (tls ? "tls://" : "tcp://") + h + ":" + port;
    }

    /** For messages: never shows the password. */
    @Override public String toString() {
        return (tls ? "mqtts://" : "mqtt://") + (user != null ? user + "@" : "") + host + ":" + port;
    }
}
