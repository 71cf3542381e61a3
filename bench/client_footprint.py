#!/usr/bin/env python3
"""The table client's footprint as a player meets it, beside a minimal Qt program.

Starts a private Xvfb and runs every program on the xcb platform: heming-hall
(hidden) as the lobby, heming started with a launch line as the lobby would, and
bench/footprint_minimal (a widgets program that shows a window and sends one
272-byte packet) side by side in the same run. Reports medians and ratios:
  - start to login packet: process start to the whole first packet at a listener;
  - resident memory seated: the client logged in at heming-server among three
    computer players, the minimal program with its window up;
  - CPU idle seated over --idle-seconds, both programs at once;
  - CPU during a deal: the client over --deal-seconds from its login at a server
    that deals after one second;
and which of the GL and web libraries the seated client has mapped.
Usage: bench/client_footprint.py [build-dir] [--runs N] [--idle-seconds N]
                                 [--deal-seconds N]
"""
import os
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import time

LOGIN_DELAY_MS = 4 * 50  # the login task waits four ticks of 50 ms by design
# Mesa's GL drivers and the web engine; the GL dispatch stubs (libGLX.so.0, libEGL.so.1,
# libOpenGL.so.0) are linked by Qt's GUI library itself, in the minimal program too.
HEAVY_LIBRARIES = ("swrast", "LLVM", "gallium", "GLX_mesa", "EGL_mesa", "WebEngine")


def option(name, default):
    if name in sys.argv:
        index = sys.argv.index(name)
        if index + 1 >= len(sys.argv) or not sys.argv[index + 1].isdigit():
            sys.exit(f"client_footprint: {name} needs a whole number")
        return int(sys.argv[index + 1])
    return default


build = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("--") else "build"
runs = option("--runs", 10)
idle_seconds = option("--idle-seconds", 60)
deal_seconds = option("--deal-seconds", 20)
bin_dir = os.path.join(build, "bin")
minimal_program = os.path.join(build, "bench", "footprint_minimal")
clock_ticks = os.sysconf("SC_CLK_TCK")


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("client_footprint: Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def environment(runtime, display):
    env = dict(os.environ)
    env["XDG_RUNTIME_DIR"] = runtime
    env["DISPLAY"] = display
    env["QT_QPA_PLATFORM"] = "xcb"
    return env


def read_packet(conn):
    data = b""
    while len(data) < 272:
        chunk = conn.recv(272 - len(data))
        if not chunk:
            raise RuntimeError("the program closed before a whole packet")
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


def heavy_libraries(pid):
    found = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            path = line.split()[-1] if len(line.split()) >= 6 else ""
            name = os.path.basename(path)
            found.update(n for n in HEAVY_LIBRARIES if n in name)
    return sorted(found)


def start_client(env, port):
    line = f"bench$benchkey$127.0.0.1${port}$测试桌$0$$0$$$"
    return subprocess.Popen([os.path.join(bin_dir, "heming"), line], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start_minimal(env, port):
    return subprocess.Popen([minimal_program, str(port)], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def time_to_packet(listener, start):
    started = time.monotonic()
    process = start()
    conn, _ = listener.accept()
    packet = read_packet(conn)
    elapsed = (time.monotonic() - started) * 1000
    conn.close()
    stop(process)
    if packet[3] != 18:
        raise RuntimeError("the first packet is not the login")
    return elapsed


def start_server(start_seconds):
    server = subprocess.Popen(
        [os.path.join(bin_dir, "heming-server"), "--listen", "127.0.0.1:0", "--bots", "3",
         "--start-seconds", str(start_seconds), "--db", ":memory:"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for line in server.stdout:
        found = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
        if found:
            return server, int(found.group(1))
    sys.exit("client_footprint: heming-server did not say where it listens")


def ratio(a, b):
    return f"{a / b:.2f}" if b > 0 else "n/a"


def measure(env):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    client_ms, minimal_ms = [], []
    for _ in range(runs):
        minimal_ms.append(time_to_packet(listener, lambda: start_minimal(env, port)))
        client_ms.append(time_to_packet(listener, lambda: start_client(env, port)))
    client_start = statistics.median(client_ms)
    minimal_start = statistics.median(minimal_ms)
    goal = 1.2 * (minimal_start + LOGIN_DELAY_MS)
    print(f"start to login packet ({runs} runs each, alternating):")
    print(f"  client  median {client_start:.0f} ms (min {min(client_ms):.0f}, "
          f"max {max(client_ms):.0f})")
    print(f"  minimal median {minimal_start:.0f} ms (min {min(minimal_ms):.0f}, "
          f"max {max(minimal_ms):.0f})")
    print(f"  ratio {ratio(client_start, minimal_start)}; goal 1.2 x (minimal + "
          f"{LOGIN_DELAY_MS} ms) = {goal:.0f} ms: {'met' if client_start <= goal else 'NOT met'}")

    server, game_port = start_server(255)
    client = start_client(env, game_port)
    minimal = start_minimal(env, port)
    conn, _ = listener.accept()
    read_packet(conn)
    try:
        time.sleep(3)
        client_rss, minimal_rss = rss_mb(client.pid), rss_mb(minimal.pid)
        print(f"resident memory seated: client {client_rss:.1f} MB, minimal "
              f"{minimal_rss:.1f} MB, ratio {ratio(client_rss, minimal_rss)}; goal under 60 MB: "
              f"{'met' if client_rss < 60 else 'NOT met'}")
        heavy = heavy_libraries(client.pid)
        print(f"GL and web libraries mapped in the seated client: {', '.join(heavy) or 'none'}")
        client_before, minimal_before = cpu_seconds(client.pid), cpu_seconds(minimal.pid)
        time.sleep(idle_seconds)
        client_idle = 100 * (cpu_seconds(client.pid) - client_before) / idle_seconds
        minimal_idle = 100 * (cpu_seconds(minimal.pid) - minimal_before) / idle_seconds
        print(f"CPU idle seated over {idle_seconds} s: client {client_idle:.2f} %, minimal "
              f"{minimal_idle:.2f} % of one core")
    finally:
        stop(client)
        stop(minimal)
        conn.close()
        stop(server)
        listener.close()

    server, game_port = start_server(1)
    client = start_client(env, game_port)
    try:
        time.sleep(1)
        before = cpu_seconds(client.pid)
        time.sleep(deal_seconds)
        dealing = 100 * (cpu_seconds(client.pid) - before) / deal_seconds
        print(f"CPU during a deal (client, {deal_seconds} s from seating, the deal after 1 s): "
              f"{dealing:.2f} % of one core, resident {rss_mb(client.pid):.1f} MB")
    finally:
        stop(client)
        stop(server)


def main():
    for program in (os.path.join(bin_dir, "heming"), os.path.join(bin_dir, "heming-hall"),
                    os.path.join(bin_dir, "heming-server"), minimal_program):
        if not os.access(program, os.X_OK):
            sys.exit(f"client_footprint: {program} is missing; build it first")
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as runtime:
            os.chmod(runtime, 0o700)
            env = environment(runtime, display)
            hall = subprocess.Popen([os.path.join(bin_dir, "heming-hall"), "--hidden"], env=env,
                                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            try:
                time.sleep(1.0)
                measure(env)
            finally:
                stop(hall)
    finally:
        stop(xvfb)


if __name__ == "__main__":
    main()
