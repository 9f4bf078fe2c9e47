"""A local stand-in for the league's open data service: answers in the service's documented
shape, recorded for a small season, and the bad answers a network can give."""

import http.server
import json
import os
import ssl
import subprocess
import threading
import time


def pascal(value):
    """The same answer with PascalCase keys, as the service has also written them."""
    if isinstance(value, list):
        return [pascal(v) for v in value]
    if isinstance(value, dict):
        return {k[:1].upper() + k[1:]: pascal(v) for k, v in value.items()}
    return value


def team(team_id, name, short):
    return {"teamId": team_id, "teamName": name, "shortName": short,
            "teamIconUrl": "https://example.org/%d.png" % team_id, "teamGroupName": None}


def goal(getter_id, name, score1, score2, own=False, penalty=False):
    return {"goalID": getter_id * 1000 + score1 * 10 + score2, "scoreTeam1": score1,
            "scoreTeam2": score2, "matchMinute": 10 + score1 + score2,
            "goalGetterID": getter_id, "goalGetterName": name, "isPenalty": penalty,
            "isOwnGoal": own, "isOvertime": False, "comment": None}


def match(match_id, matchday, team1, team2, result, goals, finished=True, league="bl1",
          season=2026):
    results = []
    if result is not None:
        results = [
            {"resultID": match_id * 10 + 1, "resultName": "Halbzeit", "pointsTeam1": 0,
             "pointsTeam2": 0, "resultOrderID": 1, "resultTypeID": 1, "resultDescription": ""},
            {"resultID": match_id * 10 + 2, "resultName": "Endergebnis",
             "pointsTeam1": result[0], "pointsTeam2": result[1], "resultOrderID": 2,
             "resultTypeID": 2, "resultDescription": ""},
        ]
    return {"matchID": match_id, "matchDateTime": "2026-08-%02dT15:30:00" % (matchday + 10),
            "timeZoneID": "W. Europe Standard Time", "leagueId": 4900,
            "leagueName": "Testliga %d/%d" % (season, season + 1), "leagueSeason": season,
            "leagueShortcut": league,
            "group": {"groupName": "%d. Spieltag" % matchday, "groupOrderID": matchday,
                      "groupID": 40000 + matchday},
            "team1": team1, "team2": team2, "lastUpdateDateTime": "2026-08-20T18:00:00",
            "matchIsFinished": finished, "matchResults": results, "goals": goals,
            "location": None, "numberOfViewers": None}


class _Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.requests.append(self.path)
        answer = self.server.answers.get(self.path)
        if answer is None:
            self.send_error(404)
            return
        kind, body = answer
        try:
            if kind == "hang":
                time.sleep(body)
                return
            if kind == "redirect":
                self.send_response(302)
                self.send_header("Location", self.path)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if kind == "huge":
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(body))
                self.end_headers()
                chunk = b" " * 65536
                sent = 0
                while sent < body:
                    self.wfile.write(chunk)
                    sent += len(chunk)
                return
            data = body if isinstance(body, bytes) else json.dumps(body).encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type",
                             "text/html" if kind == "html" else "application/json")
            if kind == "cut":
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data[:len(data) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass


class LeagueServer:
    """Serves answers by path: ("json", value), ("html", bytes), ("cut", value),
    ("hang", seconds), ("huge", bytes), ("redirect", None) back to the same path."""

    def __init__(self, certificate_dir=None):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Handler)
        self.httpd.daemon_threads = True
        self.httpd.answers = {}
        self.httpd.requests = []
        self.scheme = "http"
        if certificate_dir is not None:
            key = os.path.join(certificate_dir, "key.pem")
            cert = os.path.join(certificate_dir, "cert.pem")
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                            "-keyout", key, "-out", cert, "-days", "2", "-subj",
                            "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                           check=True, capture_output=True)
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(cert, key)
            self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
            self.scheme = "https"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()

    @property
    def address(self):
        return "%s://127.0.0.1:%d" % (self.scheme, self.httpd.server_address[1])

    @property
    def requests(self):
        return self.httpd.requests

    def serve(self, path, kind, body):
        self.httpd.answers[path] = (kind, body)
