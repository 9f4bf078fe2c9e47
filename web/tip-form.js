"use strict";
(function () {
  var data = JSON.parse(document.getElementById("daten").textContent);
  var $ = function (id) { return document.getElementById(id); };
  var nameField = $("name"), codeField = $("kurz"), search = $("suche");
  var picksList = $("picks"), blockField = $("block");
  var buttons = Array.prototype.slice.call(document.querySelectorAll(".choices button"));
  var state = { name: "", kurz: "", touched: false, picks: [] };

  // Names as the season file compares them: normal form C, a no-break space a blank.
  function plain(text) {
    return text.replace(/[\u00a0\u2007\u202f]/g, " ").trim().normalize("NFC");
  }
  function folded(text) {
    return plain(text).normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  }
  function quoted(text) { return "\"" + text.replace(/\\/g, "\\\\").replace(/"/g, "\\\"") + "\""; }
  var takenNames = data.vergeben.map(function (t) { return plain(t[0]); });
  var takenCodes = data.vergeben.map(function (t) { return t[1]; });

  function nameProblem(name) {
    if (name === "") { return "Bitte deinen Namen eingeben."; }
    var length = Array.from(name).length;
    if (/[\u0000-\u001f\u007f-\u009f]/.test(name)) { return "Der Name enthält ein Steuerzeichen."; }
    // Bidi controls turn the text around them; a lone surrogate is no character at all.
    if (/[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/.test(name)) {
      return "Der Name enthält ein Richtungszeichen.";
    }
    if (/[\ud800-\udbff](?![\udc00-\udfff])|(^|[^\ud800-\udbff])[\udc00-\udfff]/.test(name)) {
      return "Der Name enthält ein ungültiges Zeichen.";
    }
    // Every character counts, accents and invisible ones too: what the form takes fits the
    // season's history, which keeps at most 255 bytes of a name.
    if (length > 20) { return "Höchstens 20 Zeichen, der Name hat " + length + "."; }
    if (takenNames.indexOf(name) >= 0) {
      return "Den Namen gibt es in dieser Saison schon; bitte mit Initial oder Spitznamen " +
        "unterscheiden.";
    }
    return "";
  }
  function codeProblem(code) {
    if (!/^[A-Za-z0-9ÄÖÜäöüß]{2,3}$/.test(code)) {
      return "Das Kürzel muss aus 2 oder 3 Buchstaben oder Ziffern bestehen.";
    }
    var i = takenCodes.indexOf(code);
    if (i >= 0) {
      return "Das Kürzel " + code + " hat schon " + data.vergeben[i][0] + "; bitte ein anderes.";
    }
    return "";
  }
  // The initials of the first and the last word, made unique with a digit where needed.
  function proposedCode(name) {
    var characters = /[A-Za-z0-9ÄÖÜäöüß]/g;
    var words = name.split(/\s+/).filter(function (w) { return w.match(characters); });
    if (words.length === 0) { return ""; }
    var letters = function (w) { return (w.match(characters) || []).join("").toUpperCase(); };
    var first = letters(words[0]).charAt(0);
    // One word: its first two letters.
    var last = letters(words[words.length > 1 ? words.length - 1 : 0]).charAt(words.length > 1 ? 0 : 1);
    var code = first + last;
    for (var n = 2; n <= 9 && takenCodes.indexOf(code) >= 0; n++) { code = first + last + n; }
    return code;
  }

  function save() {
    try {
      localStorage.setItem(data.speicher, JSON.stringify(state));
    } catch (e) {
      // No storage (a private window): the draft lasts as long as the page.
    }
  }
  function load() {
    try {
      var kept = JSON.parse(localStorage.getItem(data.speicher) || "null");
      if (kept && Array.isArray(kept.picks)) {
        var known = buttons.map(function (b) { return b.dataset.name; });
        state.name = String(kept.name || "");
        state.kurz = String(kept.kurz || "");
        state.touched = !!kept.touched;
        state.picks = kept.picks.filter(function (p, i, all) {
          return known.indexOf(p) >= 0 && all.indexOf(p) === i;
        }).slice(0, data.anzahl);
      }
    } catch (e) { /* nothing kept */ }
  }

  function button(text, label, action) {
    var b = document.createElement("button");
    b.type = "button";
    b.innerHTML = "<span aria-hidden=\"true\"></span><span class=\"sr\"></span>";
    b.firstChild.textContent = text;
    b.lastChild.textContent = label;
    b.addEventListener("click", action);
    return b;
  }
  function move(i, by) {
    var p = state.picks.splice(i, 1)[0];
    state.picks.splice(i + by, 0, p);
    render(i + by, by < 0 ? 0 : 1);
  }
  function renderPicks(focusAt, which) {
    picksList.textContent = "";
    state.picks.forEach(function (pick, i) {
      var li = document.createElement("li");
      var who = document.createElement("span");
      who.className = "who";
      who.textContent = pick;
      li.appendChild(who);
      var up = button("▲", pick + " nach oben", function () { move(i, -1); });
      var down = button("▼", pick + " nach unten", function () { move(i, 1); });
      up.disabled = i === 0;
      down.disabled = i === state.picks.length - 1;
      li.appendChild(up);
      li.appendChild(down);
      li.appendChild(button("✕", pick + " entfernen", function () {
        state.picks.splice(i, 1);
        render();
      }));
      picksList.appendChild(li);
      if (i === focusAt) {
        var target = li.querySelectorAll("button")[which];
        (target.disabled ? li.querySelectorAll("button")[1 - which] : target).focus();
      }
    });
  }

  function render(focusAt, which) {
    var name = plain(state.name), code = state.kurz;
    renderPicks(focusAt, which || 0);
    buttons.forEach(function (b) {
      var at = state.picks.indexOf(b.dataset.name);
      b.setAttribute("aria-pressed", at >= 0 ? "true" : "false");
      b.lastChild.textContent = at >= 0 ? ", " + data.platz + " " + (at + 1) : "";
    });
    var np = nameProblem(name), cp = codeProblem(code);
    $("name-msg").textContent = state.name === "" ? "" : np;
    $("kurz-msg").textContent = code === "" ? "" : cp;
    var missing = data.anzahl - state.picks.length;
    var last = state.picks[state.picks.length - 1];
    $("anzahl").textContent = state.picks.length + " von " + data.anzahl + " gewählt" +
      (last ? ", zuletzt " + last : "");
    var problems = [];
    if (np) { problems.push(np); }
    if (cp) { problems.push(cp); }
    if (missing > 0) { problems.push("Es fehlen noch " + missing + " " + (missing === 1 ? data.eins : data.mehrere) + "."); }
    var complete = problems.length === 0;
    blockField.value = complete ? "[[tipper]]\nname = " + quoted(name) + "\nkurz = " + quoted(code) + "\n" +
      data.art + " = [\n" + state.picks.map(function (p) { return "  " + quoted(p) + ",\n"; }).join("") + "]\n" : "";
    $("stand").textContent = complete ? "Fertig: das ist dein Tippschein. Kopieren oder senden." : problems.join(" ");
    $("stand").className = complete ? "msg ok" : "msg";
    $("kopieren").disabled = !complete;
    $("senden").disabled = !complete;
    save();
  }

  nameField.addEventListener("input", function () {
    state.name = nameField.value;
    if (!state.touched) { state.kurz = proposedCode(plain(state.name)); codeField.value = state.kurz; }
    render();
  });
  codeField.addEventListener("input", function () {
    state.kurz = codeField.value.trim();
    state.touched = state.kurz !== "";
    render();
  });
  buttons.forEach(function (b) {
    b.addEventListener("click", function () {
      var at = state.picks.indexOf(b.dataset.name);
      if (at >= 0) { state.picks.splice(at, 1); }
      else if (state.picks.length < data.anzahl) { state.picks.push(b.dataset.name); }
      else { $("anzahl").textContent = "Schon " + data.anzahl + " gewählt; erst einen entfernen."; return; }
      render();
      // A pick found by the search empties it, ready for the next name.
      if (search && search.value !== "") {
        search.value = "";
        filter();
        search.focus();
      }
    });
  });
  // The choices that match the search, all of them when it is empty.
  function filter() {
    var wanted = folded(search.value);
    document.querySelectorAll(".choices section").forEach(function (club) {
      var shown = 0;
      club.querySelectorAll("li").forEach(function (li) {
        var hit = wanted === "" || folded(li.textContent).indexOf(wanted) >= 0 ||
          folded(club.dataset.club || "").indexOf(wanted) >= 0;
        li.hidden = !hit;
        shown += hit ? 1 : 0;
      });
      club.hidden = shown === 0;
    });
  }
  if (search) search.addEventListener("input", filter);
  $("kopieren").addEventListener("click", function () {
    var done = function () { $("stand").textContent = "Kopiert. Jetzt in den Chat oder die Mail einfügen."; };
    var fallback = function () {
      blockField.focus();
      blockField.select();
      try { document.execCommand("copy"); done(); } catch (e) { $("stand").textContent = "Bitte den markierten Text selbst kopieren."; }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(blockField.value).then(done, fallback);
    } else { fallback(); }
  });
  $("senden").addEventListener("click", function () {
    var mail = "mailto:" + encodeURIComponent(data.an).replace(/%40/g, "@") + "?subject=" +
      encodeURIComponent(data.betreff) + "&body=" + encodeURIComponent(blockField.value);
    if (navigator.share) {
      navigator.share({ title: data.betreff, text: blockField.value }).catch(function () {});
    } else { window.location.href = mail; }
  });
  $("neu").addEventListener("click", function () {
    state = { name: "", kurz: "", touched: false, picks: [] };
    nameField.value = "";
    codeField.value = "";
    render();
    nameField.focus();
  });

  $("tippschein").addEventListener("submit", function (e) { e.preventDefault(); });
  load();
  nameField.value = state.name;
  codeField.value = state.kurz;
  document.documentElement.classList.add("js");
  render();
  // The page may have been written before the deadline and be read after it.
  var deadline = $("tippschluss");
  if (deadline && Date.now() / 1000 > Number(deadline.getAttribute("data-bis"))) {
    deadline.textContent = deadline.getAttribute("data-vorbei");
  }
})();
