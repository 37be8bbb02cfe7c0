package com.Parnuvo.chess.zolt.online;

import java.security.KeyManagementException;
import java.security.NoSuchAlgorithmException;
import java.security.SecureRandom;

import javax.net.ssl.KeyManager;
import javax.net.ssl.SSLContext;
import javax.net.ssl.SSLContextSpi;
import javax.net.ssl.SSLEngine;
import javax.net.ssl.SSLParameters;
import javax.net.ssl.SSLServerSocketFactory;
import javax.net.ssl.SSLSessionContext;
import javax.net.ssl.SSLSocketFactory;
import javax.net.ssl.TrustManager;

/**
 * The system's TLS, with the broker's certificate checked against the name
 * in its address. The MQTT library checks only the certificate's chain, so
 * any certificate the system trusts, issued for any name, would pass; its
 * engines are made here, each told the name to check.
 */
final class CheckedTls {
    private CheckedTls() {}

    static SSLContext context() throws NoSuchAlgorithmException {
        SSLContext base = SSLContext.getDefault();
        return new SSLContext(new Spi(base), base.getProvider(), base.getProtocol()) {};
    }

    static SSLEngine checked(SSLEngine engine) {
        SSLParameters p = engine.getSSLParameters();
        p.setEndpointIdentificationAlgorithm("HTTPS");
        engine.setSSLParameters(p);
        return engine;
    }

    private static final class Spi extends SSLContextSpi {
        private final SSLContext base;

        Spi(SSLContext base) { this.base = base; }

        @Override protected void engineInit(KeyManager[] km, TrustManager[] tm, SecureRandom sr)
            throws KeyManagementException {
            throw new KeyManagementException("the system's context is set up already");
        }

        @Override protected SSLEngine engineCreateSSLEngine() { return checked(base.createSSLEngine()); }

        @Override protected SSLEngine engineCreateSSLEngine(String host, int port) {
            return checked(base.createSSLEngine(host, port));
        }

        @Override protected SSLSocketFactory engineGetSocketFactory() { return base.getSocketFactory(); }
        @Override protected SSLServerSocketFactory engineGetServerSocketFactory() { return base.getServerSocketFactory(); }
        @Override protected SSLSessionContext engineGetServerSessionContext() { return base.getServerSessionContext(); }
        @Override protected SSLSessionContext engineGetClientSessionContext() { return base.getClientSessionContext(); }
        @Override protected SSLParameters engineGetDefaultSSLParameters() { return base.getDefaultSSLParameters(); }
        @Override protected SSLParameters engineGetSupportedSSLParameters() { return base.getSupportedSSLParameters(); }
    }
}
