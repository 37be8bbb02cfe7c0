#!/usr/bin/env python3
"""rabbit_cluster_test.py COMMAND...

Starts a private two-node RabbitMQ cluster with its MQTT plugin in a
temporary folder, on free loopback ports and with its own Erlang port mapper
and cookie (nothing of a RabbitMQ installed on the machine is used or
touched), then runs COMMAND with the two nodes' MQTT ports and the process
id of the second node's VM (for a check that kills it) appended, and passes
on its exit status. Both nodes and the port mapper are stopped at the
end, whatever happened. Exits 77 (a skip) when RabbitMQ or its MQTT plugin
is not installed. Every wait is bounded.
"""
import glob
import os
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from loopback import answers, free_ports

SKIP = 77
RABBIT_BIN = "/usr/lib/rabbitmq/bin"
BOOT_SECONDS = 90     # one node on a loaded two-core machine takes about 15
STOP_SECONDS = 15
CHECK_SECONDS = 240   # the clients' own checks, bounded inside too


def log(line):
    print("[rabbit cluster] " + line, flush=True)


def missing():
    if not os.access(os.path.join(RABBIT_BIN, "rabbitmq-server"), os.X_OK):
        return "rabbitmq-server is not installed (scripts/install-deps.sh installs it)"
    if not glob.glob("/usr/lib/rabbitmq/lib/rabbitmq_server-*/plugins/rabbitmq_mqtt-*"):
        return "RabbitMQ's MQTT plugin is not installed"
    if not shutil.which("epmd"):
        return "the Erlang port mapper (epmd) is not installed"
    return None


class Cluster:
    def __init__(self, folder):
        self.folder = folder
        self.home = os.path.join(folder, "home")
        os.mkdir(self.home, 0o700)
        cookie = os.path.join(self.home, ".erlang.cookie")
        with open(cookie, "w") as f:
            f.write(secrets.token_hex(20))
        os.chmod(cookie, 0o400)
        self.epmd_port, = free_ports(1)
        # Nothing from this environment or the machine's RabbitMQ set-up.
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("RABBITMQ_", "ERL_")) and k != "CONF_ENV_FILE"}
        self.env = dict(env, HOME=self.home, ERL_EPMD_PORT=str(self.epmd_port),
                        ERL_EPMD_ADDRESS="127.0.0.1")
        self.epmd = None
        self.nodes = []  # (name, process, mqtt port, folder)

    def start_epmd(self):
        self.epmd = subprocess.Popen(["epmd", "-port", str(self.epmd_port), "-address", "127.0.0.1"],
                                     env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + 10
        while time.monotonic() < end and self.epmd.poll() is None and not answers(self.epmd_port):
            time.sleep(0.05)
        if not answers(self.epmd_port):
            raise RuntimeError("epmd did not listen on port %d" % self.epmd_port)

    def start_node(self, letter, seeds):
        name = "vellumor-%s@localhost" % letter
        dist, mqtt, amqp = free_ports(3)
        d = os.path.join(self.folder, letter)
        os.mkdir(d)
        with open(os.path.join(d, "plugins"), "w") as f:
            f.write("[rabbitmq_mqtt].\n")
        conf = ["listeners.tcp.default = 127.0.0.1:%d" % amqp,
                "mqtt.listeners.tcp.default = 127.0.0.1:%d" % mqtt,
                "mqtt.allow_anonymous = true",
                "loopback_users = none",
                "log.console = false",
                "log.file.level = info"]
        if seeds:
            # Joins the nodes named at its first boot, waiting for them to be up.
            conf += ["cluster_formation.peer_discovery_backend = classic_config",
                     "cluster_formation.discovery_retry_limit = 120",
                     "cluster_formation.discovery_retry_interval = 500"]
            conf += ["cluster_formation.classic_config.nodes.%d = %s" % (i + 1, s) for i, s in enumerate(seeds)]
        with open(os.path.join(d, "rabbitmq.conf"), "w") as f:
            f.write("\n".join(conf) + "\n")
        open(os.path.join(d, "rabbitmq-env.conf"), "w").close()
        os.mkdir(os.path.join(d, "conf.d"))
        env = dict(self.env,
                   RABBITMQ_NODENAME=name,
                   RABBITMQ_DIST_PORT=str(dist),
                   RABBITMQ_MNESIA_BASE=os.path.join(d, "mnesia"),
                   RABBITMQ_LOG_BASE=os.path.join(d, "log"),
                   RABBITMQ_ENABLED_PLUGINS_FILE=os.path.join(d, "plugins"),
                   RABBITMQ_CONFIG_FILE=os.path.join(d, "rabbitmq"),
                   RABBITMQ_CONFIG_FILES=os.path.join(d, "conf.d"),
                   RABBITMQ_ADVANCED_CONFIG_FILE=os.path.join(d, "advanced.config"),
                   RABBITMQ_CONF_ENV_FILE=os.path.join(d, "rabbitmq-env.conf"),
                   RABBITMQ_PID_FILE=os.path.join(d, "pid"),
                   RABBITMQ_SERVER_ADDITIONAL_ERL_ARGS="-kernel inet_dist_use_interface {127,0,0,1}")
        out = open(os.path.join(d, "out.log"), "w")
        # Its own session: stopping it reaches the VM behind the start script.
        p = subprocess.Popen([os.path.join(RABBIT_BIN, "rabbitmq-server")], env=env, cwd=d,
                             stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                             start_new_session=True)
        out.close()
        self.nodes.append((name, p, mqtt, d))
        return name

    def wait_up(self):
        """Until the node started last answers on its MQTT port."""
        name, p, mqtt, d = self.nodes[-1]
        began = time.monotonic()
        end = began + BOOT_SECONDS
        while time.monotonic() < end and p.poll() is None and not answers(mqtt):
            time.sleep(0.1)
        if not answers(mqtt):
            self.dump(d)
            raise RuntimeError("node %s %s" % (name, "stopped (status %s)" % p.returncode
                                               if p.poll() is not None else
                                               "not up within %d s" % BOOT_SECONDS))
        log("node %s up in %.1f s" % (name, time.monotonic() - began))

    def dump(self, d):
        for f in sorted(glob.glob(os.path.join(d, "out.log")) + glob.glob(os.path.join(d, "log", "*.log"))):
            with open(f, errors="replace") as text:
                lines = text.readlines()[-40:]
            log("--- " + f)
            sys.stdout.write("".join(lines))
        sys.stdout.flush()

    def stop(self):
        # The start script stops its node properly on SIGTERM.
        for name, p, _, _ in self.nodes:
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        end = time.monotonic() + STOP_SECONDS
        for name, p, _, _ in self.nodes:
            try:
                p.wait(max(0.1, end - time.monotonic()))
            except subprocess.TimeoutExpired:
                log("node %s did not stop in %d s: killed" % (name, STOP_SECONDS))
            # Whatever of the node's session is left, the VM above all.
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait(5)
        if self.epmd is not None and self.epmd.poll() is None:
            self.epmd.terminate()
            try:
                self.epmd.wait(5)
            except subprocess.TimeoutExpired:
                self.epmd.kill()
                self.epmd.wait(5)

    def vm_pid(self, i):
        """The process id of node i's Erlang VM, which it writes at boot."""
        with open(os.path.join(self.nodes[i][3], "pid")) as f:
            return int(f.read().strip())

    def mqtt_ports(self):
        return [n[2] for n in self.nodes]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    why = missing()
    if why:
        print("SKIP: " + why, flush=True)
        return SKIP
    # A stop from outside still stops the nodes.
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, lambda sig, frame: sys.exit(128 + sig))
    folder = tempfile.mkdtemp(prefix="vellumor-rabbit-")
    cluster = Cluster(folder)
    try:
        began = time.monotonic()
        cluster.start_epmd()
        # One after the other: a node that joins while the first is still
        # starting its MQTT plugin can leave the first waiting for a leader
        # of the plugin's client id registry that never comes.
        first = cluster.start_node("a", [])
        cluster.wait_up()
        cluster.start_node("b", [first, "vellumor-b@localhost"])
        cluster.wait_up()
        log("two nodes up in %.1f s" % (time.monotonic() - began))
        command = sys.argv[1:] + [str(p) for p in cluster.mqtt_ports()] + [str(cluster.vm_pid(1))]
        began = time.monotonic()
        try:
            status = subprocess.run(command, stdin=subprocess.DEVNULL, timeout=CHECK_SECONDS).returncode
        except subprocess.TimeoutExpired:
            log("the check did not end within %d s" % CHECK_SECONDS)
            status = 1
        log("the check took %.1f s" % (time.monotonic() - began))
        if status != 0:
            for _, _, _, d in cluster.nodes:
                cluster.dump(d)
        return status
    except RuntimeError as e:
        log("FAILED: " + str(e))
        return 1
    finally:
        began = time.monotonic()
        cluster.stop()
        log("stopped in %.1f s" % (time.monotonic() - began))
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
