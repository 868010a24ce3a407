"""A scratch PostgreSQL for the server's tests and benchmark: Debian's initdb and pg_ctl in a
temporary folder, listening on a Unix socket only, removed when stopped.

PostgreSQL refuses to run as root (CI runs as root): there the cluster belongs to the
unprivileged `nobody` and its commands run through setpriv (util-linux, in every Debian), while
the server under test connects over the socket as the cluster's own superuser, whatever its
Unix user: the cluster trusts local connections, and nothing but the socket reaches it.
"""
import glob
import os
import pwd
import shutil
import subprocess
import tempfile


def bin_dir():
    """The newest installed PostgreSQL's programs, or None."""
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
                   key=lambda p: int(p.split("/")[4]) if p.split("/")[4].isdigit() else 0)
    return os.path.dirname(found[-1]) if found else None


class ScratchPostgres:
    USER = "zafirella"

    def __init__(self, max_connections=100, primary=None):
        """A new cluster, or with primary a streaming replica of that one (a hot standby, made
        by pg_basebackup over the primary's socket)."""
        self.bin = bin_dir()
        if not self.bin:
            raise FileNotFoundError("PostgreSQL's initdb is not installed (scripts/deps/server-test.norec.txt)")
        self.root = tempfile.mkdtemp(prefix="zaf-pg-")
        self.data = os.path.join(self.root, "data")
        self.socket = os.path.join(self.root, "socket")
        os.mkdir(self.socket)
        self.as_user = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.root, self.socket):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups", "--"]
        env = dict(os.environ, LC_ALL="C")
        if primary:
            # -R writes the standby's signal file and its connection to the primary.
            self._run([os.path.join(self.bin, "pg_basebackup"), "-D", self.data, "-R", "-X", "stream", "-c", "fast",
                       "-d", primary.uri], env)
        else:
            self._run([os.path.join(self.bin, "initdb"), "-D", self.data, "-U", self.USER, "-A", "trust",
                       "-E", "UTF8", "--no-instructions"], env)
        options = f"-k {self.socket} -c listen_addresses='' -c max_connections={max_connections}"
        # -w waits until the server takes connections (a standby: read-only ones).
        self._run([os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-o", options, "-l",
                   os.path.join(self.root, "log"), "-w", "-t", "120", "start"], env)
        self.uri = f"postgresql://{self.USER}@/postgres?host={self.socket}"

    def _run(self, command, env=None):
        subprocess.run(self.as_user + command, check=True, cwd=self.root, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def query(self, sql):
        """Rows of sql as lists of strings, through psql."""
        out = subprocess.run([os.path.join(self.bin, "psql"), self.uri, "-X", "-A", "-t", "-F", "\t", "-c", sql],
                             check=True, capture_output=True, text=True).stdout
        return [line.split("\t") for line in out.splitlines() if line]

    def stop(self):
        try:
            self._run([os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-m", "fast", "-w", "stop"])
        finally:
            shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
