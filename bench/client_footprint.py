#!/usr/bin/env python3
"""Start-up time, idle CPU and resident memory of the table client.

Runs the real programs: heming-hall (hidden) as the lobby and heming started
directly with a launch line, as the lobby would. The start-up time is measured
against a plain listener that takes the login packet; the idle figures against
heming-server, with the client logged in and seated among three computer players
that wait for it. Usage: bench/client_footprint.py [build-dir] [--idle-seconds N]
"""
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("--") else "build"
idle_seconds = 60
if "--idle-seconds" in sys.argv:
    idle_seconds = int(sys.argv[sys.argv.index("--idle-seconds") + 1])
bin_dir = os.path.join(build, "bin")
clock_ticks = os.sysconf("SC_CLK_TCK")


def environment(runtime):
    env = dict(os.environ)
    env["XDG_RUNTIME_DIR"] = runtime
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    return env


def read_packet(conn):
    data = b""
    while len(data) < 272:
        chunk = conn.recv(272 - len(data))
        if not chunk:
            raise RuntimeError("the client closed before a whole packet")
        data += chunk
    return data


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / clock_ticks


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def start_client(env, port):
    line = f"bench$benchkey$127.0.0.1${port}$测试桌$0$$0$$$"
    return subprocess.Popen([os.path.join(bin_dir, "heming"), line], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = environment(runtime)
        hall = subprocess.Popen([os.path.join(bin_dir, "heming-hall"), "--hidden"], env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(1)
        port = server.getsockname()[1]
        try:
            times = []
            for _ in range(10):
                started = time.monotonic()
                client = start_client(env, port)
                conn, _ = server.accept()
                packet = read_packet(conn)
                times.append((time.monotonic() - started) * 1000)
                assert packet[3] == 18, "the first packet is not the login"
                client.terminate()
                client.wait()
                conn.close()
            print(f"start to login packet: median {statistics.median(times):.0f} ms "
                  f"(min {min(times):.0f}, max {max(times):.0f}, 10 runs)")

            game = subprocess.Popen(
                [os.path.join(bin_dir, "heming-server"), "--listen", "127.0.0.1:0", "--bots",
                 "3", "--start-seconds", "255"], stdout=subprocess.PIPE, text=True)
            line = game.stdout.readline()
            game_port = int(line.split("127.0.0.1:")[1].split(",")[0])
            client = start_client(env, game_port)
            time.sleep(3)
            before = cpu_seconds(client.pid)
            time.sleep(idle_seconds)
            used = cpu_seconds(client.pid) - before
            print(f"idle CPU over {idle_seconds} s: {100 * used / idle_seconds:.2f} % of one core")
            print(f"resident memory: {rss_mb(client.pid):.1f} MB")
            client.terminate()
            client.wait()
            game.terminate()
            game.wait()
        finally:
            hall.terminate()
            hall.wait()


if __name__ == "__main__":
    main()
