#!/usr/bin/python3
"""dev.sh's install step on a made-up Debian machine.

apt-get, dpkg-query, id, sudo, update-rc.d and service are stand-ins that keep the
machine's state in a temporary folder: which packages are installed, which services are
enabled and which run. The apt-get stand-in does what the postinst scripts of
openssh-server and snmpd do: it enables their service, then starts it unless policy-rc.d
answers 101, as invoke-rc.d and deb-systemd-invoke do. PATH holds only these and the few
plain tools dev.sh uses, so there is no systemctl (as on a machine without systemd) and
nothing reaches the real package tools.

Usage: test_install_packages.py DEV_SH
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

DEV_SH = None

# The Debian packages modelled as starting a system service on install.
PACKAGE_SERVICES = {"openssh-server": "ssh", "snmpd": "snmpd"}
PLAIN_TOOLS = ["bash", "sh", "env", "dirname", "nproc", "awk", "grep", "cat", "chmod", "rm"]

# The stand-ins use the real plain tools; what they run for dev.sh gets its PATH back.
STUB_HEAD = """#!/bin/bash
set -u
PATH=/usr/bin:/bin
st=$STUB_STATE
echo "$(basename "$0") uid=$STUB_UID $*" >>"$st/calls"
"""

STUBS = {
    "id": """[ "${1:-}" = -u ] && echo "$STUB_UID"
""",
    # Runs the command as "root": the stand-ins log the uid they see.
    "sudo": """[ "${1:-}" = -n ] && shift
PATH=$STUB_BIN STUB_UID=0 exec "$@"
""",
    "dpkg-query": """pkg=${!#}
if grep -qxF -- "$pkg" "$st/installed"; then printf 'install ok installed'; exit 0; fi
echo "dpkg-query: no packages found matching $pkg" >&2
exit 1
""",
    "apt-get": """args=()
while [ $# -gt 0 ]; do
    case $1 in -o) shift 2 ;; -*) shift ;; *) args+=("$1"); shift ;; esac
done
[ "${args[0]}" = install ] || exit 0
policy=$STUB_POLICY
[ -e "$policy" ] && cp "$policy" "$st/policy-during-install"
if [ -e "$st/install-hangs" ]; then touch "$st/installing"; sleep 60; fi
[ -e "$st/install-fails" ] && { echo "E: Unable to fetch some archives" >&2; exit 100; }
for p in "${args[@]:1}"; do
    echo "$p" >>"$st/installed"
    svc=$(awk -v p="$p" -F: '$1 == p { print $2 }' "$st/package-services")
    [ -n "$svc" ] || continue
    touch "$st/enabled/$svc"
    verdict=104
    if [ -x "$policy" ]; then "$policy" "$svc.service" start; verdict=$?; fi
    [ $verdict -eq 101 ] || touch "$st/running/$svc"
done
""",
    "update-rc.d": """[ "${2:-}" = disable ] && rm -f "$st/enabled/$1"
exit 0
""",
    "service": """case ${2:-} in
    status) [ -e "$st/running/$1" ] ;;
    stop) rm -f "$st/running/$1" ;;
esac
""",
}

ADMIN_POLICIES = {
    "allows everything": "#!/bin/sh\n# the administrator's\nexit 0\n",
    "denies everything (a container's)": "#!/bin/sh\nexit 101\n",
}


def packages_txt():
    with open(os.path.join(os.path.dirname(DEV_SH), "packages.txt")) as f:
        return [line.split()[0] for line in f if line.strip() and not line.startswith("#")]


class Machine:
    """One made-up machine: its package state and the stand-ins on PATH."""

    def __init__(self, root, missing, uid=1000, running=(), policy=None):
        self.root = root
        self.state = os.path.join(root, "state")
        self.bin = os.path.join(root, "bin")
        self.policy = os.path.join(root, "policy-rc.d")
        for d in (self.bin, os.path.join(self.state, "enabled"), os.path.join(self.state, "running")):
            os.makedirs(d)
        installed = [p for p in packages_txt() if p not in missing]
        self.write("state/installed", "".join(p + "\n" for p in installed))
        self.write("state/package-services", "".join(f"{p}:{s}\n" for p, s in PACKAGE_SERVICES.items()))
        self.write("state/calls", "")
        # What the user already had is enabled, some of it running.
        for p, s in PACKAGE_SERVICES.items():
            if p in installed:
                self.touch(f"state/enabled/{s}")
        for s in running:
            self.touch(f"state/running/{s}")
        if policy is not None:
            self.write("policy-rc.d", policy)
            os.chmod(self.policy, 0o755)
        for name, body in STUBS.items():
            path = os.path.join(self.bin, name)
            self.write(f"bin/{name}", STUB_HEAD + body)
            os.chmod(path, 0o755)
        for tool in PLAIN_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        self.env = {
            "PATH": self.bin,
            "HOME": root,
            "STUB_STATE": self.state,
            "STUB_BIN": self.bin,
            "STUB_UID": str(uid),
            "STUB_POLICY": self.policy,
            "KESTRUNE_POLICY_RC_D": self.policy,
        }

    def write(self, rel, text):
        with open(os.path.join(self.root, rel), "w") as f:
            f.write(text)

    def touch(self, rel):
        self.write(rel, "")

    def read(self, rel):
        with open(os.path.join(self.root, rel)) as f:
            return f.read()

    def has(self, rel):
        return os.path.exists(os.path.join(self.root, rel))

    def services(self, kind):
        return sorted(os.listdir(os.path.join(self.state, kind)))

    def calls(self):
        return self.read("state/calls").splitlines()

    def install(self, mode="test"):
        return subprocess.run(["/bin/bash", DEV_SH, "install-packages", mode], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)

    def verdict(self, policy_file, *args):
        return subprocess.run(["/bin/sh", policy_file, *args]).returncode


NEUTRAL = 104 if os.path.exists("/sbin/init") else 101  # invoke-rc.d's answer without a policy-rc.d
DISABLED_LINE = "stopped and disabled"


class InstallStep(unittest.TestCase):
    def machine(self, *args, **kwargs):
        root = tempfile.mkdtemp(prefix="kestrune-setup-")
        self.addCleanup(shutil.rmtree, root)
        return Machine(root, *args, **kwargs)

    def assertRan(self, result):
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def privileged_calls(self, m):
        return [c for c in m.calls() if c.split()[0] in ("apt-get", "update-rc.d", "service")]

    def test_fresh_machine(self):
        # Both peers and another test package are new; as a user through sudo and as root.
        for uid in (1000, 0):
            with self.subTest(uid=uid):
                m = self.machine({"openssh-server", "snmpd", "socat"}, uid=uid)
                r = m.install()
                self.assertRan(r)
                self.assertEqual(m.services("running"), [])
                self.assertEqual(m.services("enabled"), [])
                self.assertFalse(m.has("policy-rc.d"), "the policy-rc.d outlived the install")
                lines = [l for l in r.stdout.splitlines() if DISABLED_LINE in l]
                self.assertEqual(len(lines), 1, r.stdout)
                self.assertTrue(lines[0].endswith(": ssh snmpd"), lines[0])
                for call in self.privileged_calls(m):
                    self.assertIn(" uid=0 ", call)
                self.assertEqual(any(c.startswith("sudo ") for c in m.calls()), uid != 0)

                # The policy in force while apt-get ran: the peers' services and units may not
                # start; everything else is answered as if there were no policy.
                seen = os.path.join(m.state, "policy-during-install")
                for args, expected in [(("ssh", "start"), 101), (("ssh.service", "restart"), 101),
                                       (("--quiet", "snmpd.service", "start"), 101),
                                       (("ssh.socket", "start"), 101), (("cron", "start"), NEUTRAL),
                                       (("sshguard.service", "start"), NEUTRAL)]:
                    self.assertEqual(m.verdict(seen, *args), expected, args)

    def test_what_the_user_had_is_left_alone(self):
        rows = [
            # (missing, running before, services dev.sh handles)
            ({"snmpd"}, {"ssh"}, ["snmpd"]),
            ({"openssh-server"}, {"snmpd"}, ["ssh"]),
            (set(), {"ssh", "snmpd"}, []),
            ({"socat"}, {"ssh"}, []),
        ]
        for missing, running, handled in rows:
            with self.subTest(missing=sorted(missing)):
                m = self.machine(missing, running=running)
                r = m.install()
                self.assertRan(r)
                had = sorted(s for p, s in PACKAGE_SERVICES.items() if p not in missing)
                self.assertEqual(m.services("enabled"), had)
                self.assertEqual(m.services("running"), sorted(running))
                for call in m.calls():
                    words = call.split()
                    if words[0] in ("update-rc.d", "service"):
                        self.assertIn(words[2], handled, call)
                self.assertEqual(DISABLED_LINE in r.stdout, bool(handled), r.stdout)
                self.assertFalse(m.has("policy-rc.d"))
                if not missing:
                    self.assertFalse(any(c.startswith("apt-get") for c in m.calls()))

    def test_existing_policy_is_kept(self):
        for name, text in ADMIN_POLICIES.items():
            with self.subTest(policy=name):
                m = self.machine({"openssh-server", "snmpd"}, policy=text)
                r = m.install()
                self.assertRan(r)
                self.assertEqual(m.read("policy-rc.d"), text)
                # Whatever that policy let start is stopped again.
                self.assertEqual(m.services("running"), [])
                self.assertEqual(m.services("enabled"), [])
                self.assertIn(DISABLED_LINE, r.stdout)

    def test_failed_install(self):
        m = self.machine({"openssh-server", "snmpd"})
        m.touch("state/install-fails")
        r = m.install()
        self.assertNotEqual(r.returncode, 0)
        self.assertFalse(m.has("policy-rc.d"))
        self.assertNotIn(DISABLED_LINE, r.stdout)
        self.assertIn("Unable to fetch", r.stderr)

    def test_interrupted_install(self):
        # Ctrl-C while apt-get runs: the policy-rc.d must not stay behind and keep the
        # services from ever starting.
        m = self.machine({"snmpd"})
        m.touch("state/install-hangs")
        p = subprocess.Popen(["/bin/bash", DEV_SH, "install-packages", "test"], env=m.env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
        deadline = time.monotonic() + 30
        while not m.has("state/installing"):
            self.assertLess(time.monotonic(), deadline, "apt-get never ran")
            if p.poll() is not None:
                self.fail("dev.sh ended before apt-get ran: " + p.communicate()[0].decode())
            time.sleep(0.05)
        self.assertTrue(m.has("policy-rc.d"))
        os.killpg(p.pid, signal.SIGINT)
        out = p.communicate(timeout=30)[0].decode()
        self.assertNotEqual(p.returncode, 0)
        self.assertFalse(m.has("policy-rc.d"), out)


if __name__ == "__main__":
    DEV_SH = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
