// Looks at pages served on 127.0.0.1 through Debian's chromium and prints what it found as one
// JSON object on stdout; the caller judges it. Usage:
//   node check-pages.mjs --base http://127.0.0.1:PORT/ [--lighthouse] [--axe] [--layout]
//                        [--screenshot PAGE:WIDTH[:dark|print][:FROM-TO]:FILE ...] PAGE...
// --lighthouse: the four category scores on the mobile profile and every failed audit.
// --axe:        axe-core's violations, injected into the loaded page.
// --layout:     per width the document's and the window's width, the chart's lines and points
//               per series, and whether each <details> opens on a click.
// --tip-form NAME: a tipper on a 390-pixel phone fills the tip form by taps: his name, then
//               the first choices until the form is complete; the block it gives, and what
//               the form shows after a reload.
// --name-problems JSON: what the tip form says of each name of the JSON list typed into it.
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import lighthouse from "lighthouse";
import puppeteer from "puppeteer-core";

const require = createRequire(import.meta.url);

const WIDTHS = [
  { width: 320, height: 640, mobile: true },
  { width: 390, height: 844, mobile: true },
  { width: 430, height: 932, mobile: true },
  { width: 1280, height: 800, mobile: false },
];

// A phone of 390 CSS pixels, as the audits and the tip form's journey emulate it.
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

function parseArguments(argv) {
  const options = { base: null, lighthouse: false, axe: false, layout: false, tipper: null };
  options.names = null;
  Object.assign(options, { shots: [], pages: [] });
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === "--base") options.base = argv[++i];
    else if (arg === "--lighthouse") options.lighthouse = true;
    else if (arg === "--axe") options.axe = true;
    else if (arg === "--layout") options.layout = true;
    else if (arg === "--tip-form") options.tipper = argv[++i];
    else if (arg === "--name-problems") options.names = JSON.parse(argv[++i]);
    else if (arg === "--screenshot") {
      // PAGE:WIDTH[:light|dark|print][:FROM-TO]:FILE, FROM-TO a band of the page in CSS pixels.
      const [page, width, ...rest] = argv[++i].split(":");
      const file = rest.pop();
      const shot = { page, width: Number(width), mode: "light", band: null, file };
      for (const field of rest) {
        if (/^\d+-\d+$/.test(field)) shot.band = field.split("-").map(Number);
        else shot.mode = field;
      }
      options.shots.push(shot);
    } else if (arg.startsWith("--")) throw new Error(`unknown option ${arg}`);
    else options.pages.push(arg);
  }
  if (!options.base || !options.base.startsWith("http://127.0.0.1:")) {
    throw new Error("--base must be a server on http://127.0.0.1");
  }
  return options;
}

async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "chromium-profile-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args,
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function runLighthouse(browser, url) {
  const page = await browser.newPage();
  try {
    const result = await lighthouse(url, { logLevel: "error", output: "json" }, undefined, page);
    const lhr = result.lhr;
    if (lhr.runtimeError) return { error: lhr.runtimeError };
    const scores = {};
    const failed = {};
    for (const [id, category] of Object.entries(lhr.categories)) {
      scores[id] = category.score === null ? null : Math.round(category.score * 100);
      // Every audit of the category that has a score and did not pass in full.
      failed[id] = category.auditRefs
        .map((ref) => lhr.audits[ref.id])
        .filter((audit) => ["binary", "numeric", "metricSavings"].includes(audit.scoreDisplayMode))
        .filter((audit) => audit.score !== null && audit.score < 1)
        .map((audit) => ({
          id: audit.id,
          score: audit.score,
          title: audit.title,
          displayValue: audit.displayValue,
          items: Array.isArray(audit.details?.items) ? audit.details.items.slice(0, 5) : [],
        }));
    }
    const warnings = lhr.runWarnings;
    return {
      scores,
      failed,
      warnings,
      version: lhr.lighthouseVersion,
      formFactor: lhr.configSettings.formFactor,
    };
  } finally {
    await page.close();
  }
}

async function runAxe(browser, url) {
  const page = await browser.newPage();
  try {
    await page.setViewport(PHONE);
    await page.goto(url, { waitUntil: "load" });
    const axeSource = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
    await page.addScriptTag({ content: axeSource });
    const results = await page.evaluate(async () => {
      // eslint-disable-next-line no-undef
      const run = await axe.run(document, { resultTypes: ["violations"] });
      return {
        version: run.testEngine.version,
        violations: run.violations.map((v) => ({
          id: v.id,
          impact: v.impact,
          help: v.help,
          nodes: v.nodes.map((n) => ({ target: n.target.join(" "), summary: n.failureSummary })),
        })),
      };
    });
    return results;
  } finally {
    await page.close();
  }
}

async function measureLayout(browser, url) {
  const found = [];
  for (const size of WIDTHS) {
    const page = await browser.newPage();
    try {
      await page.setViewport({
        width: size.width,
        height: size.height,
        isMobile: size.mobile,
        hasTouch: size.mobile,
        deviceScaleFactor: size.mobile ? 3 : 1,
      });
      await page.goto(url, { waitUntil: "load" });
      const facts = await page.evaluate(() => {
        const root = document.documentElement;
        // A chart's series: its groups other than the grid and the labels, one per tipper,
        // each with its line pieces, its point markers and its name at the end.
        const charts = [...document.querySelectorAll("svg")].map((svg) => {
          const box = svg.getBoundingClientRect();
          const series = [...svg.children]
            .filter((g) => g.tagName.toLowerCase() === "g" && !g.matches(".grid, .labels"))
            .map((g) => ({
              // The name as shown: the parts of its text that the style sheet does not hide.
              name: [...g.querySelectorAll("text")]
                .map((t) =>
                  [...t.childNodes]
                    .filter((n) => n.nodeType === 3 || getComputedStyle(n).display !== "none")
                    .map((n) => n.textContent)
                    .join(""),
                )
                .join(" "),
              // The whole name where the one drawn is shortened.
              title: g.querySelector(":scope > title")?.textContent ?? null,
              lines: g.querySelectorAll("polyline").length,
              linePoints: [...g.querySelectorAll("polyline")].map((l) => l.points.numberOfItems),
              // Point markers: shapes of their own, or markers at every vertex of a line.
              points:
                g.querySelectorAll("use, circle").length +
                [...g.querySelectorAll("polyline")]
                  .filter((l) => {
                    const style = getComputedStyle(l);
                    return [style.markerStart, style.markerMid, style.markerEnd].every(
                      (marker) => marker && marker !== "none",
                    );
                  })
                  .reduce((sum, l) => sum + l.points.numberOfItems, 0),
              drawn: [...g.querySelectorAll("polyline, use, circle")].every((shape) => {
                const r = shape.getBoundingClientRect();
                return r.width > 0 || r.height > 0;
              }),
            }));
          // What the region shows before it is scrolled: the latest snapshot's label in view.
          const region = svg.parentElement.getBoundingClientRect();
          const lastLabel = [...svg.querySelectorAll(".labels text")].pop();
          const last = lastLabel ? lastLabel.getBoundingClientRect() : null;
          return {
            width: box.width,
            height: box.height,
            // Shown whole, without scrolling its region sideways.
            fits: box.width <= svg.parentElement.clientWidth + 0.5,
            regionScrolls: svg.parentElement.scrollWidth > svg.parentElement.clientWidth + 0.5,
            latestInView: last !== null && last.left >= region.left - 0.5 &&
              last.right <= region.right + 0.5,
            // Every name drawn within the chart's box: none cut off at its edge.
            namesInside: [...svg.querySelectorAll("g > text")].every(
              (t) => t.getBoundingClientRect().right <= box.right + 0.5),
            title: svg.querySelector("title")?.textContent ?? null,
            desc: svg.querySelector("desc")?.textContent ?? null,
            labels: [...svg.querySelectorAll(".labels text")].map((t) => t.textContent),
            series,
          };
        });
        const details = [...document.querySelectorAll("details")].map((d) => ({
          summary: d.querySelector("summary")?.textContent.trim() ?? null,
          section: d.closest("section")?.querySelector("h2")?.textContent ?? null,
          openBefore: d.open,
        }));
        // The standings' names drawn on more lines than they have words (split at blanks and
        // hyphens): broken inside a word.
        const nameCells = document.querySelector("table")?.querySelectorAll("tbody th") ?? [];
        const brokenNames = [...nameCells]
          .filter((cell) => {
            const range = document.createRange();
            range.selectNodeContents(cell);
            const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
            return lines > cell.textContent.trim().split(/[\s-]+/).length;
          })
          .map((cell) => cell.textContent.trim());
        // The standings seen whole, without scrolling their region sideways.
        const standings = document.querySelector("table");
        const standingsFit =
          standings !== null &&
          standings.getBoundingClientRect().width <= standings.parentElement.clientWidth + 0.5;
        // The matchday table seen whole at every width.
        const matchdays = document.querySelector("table.matchdays");
        const matchdaysFit =
          matchdays === null ||
          matchdays.getBoundingClientRect().width <= matchdays.parentElement.clientWidth + 0.5;
        return {
          brokenNames,
          standingsFit,
          matchdaysFit,
          hasMatchdays: matchdays !== null,
          // The lines the links at the top take, and the width of the content.
          navLines: new Set(
            [...document.querySelectorAll("header nav a")].map((a) =>
              Math.round(a.getBoundingClientRect().top),
            ),
          ).size,
          mainWidth: document.querySelector("main").getBoundingClientRect().width,
          rootFontSize: parseFloat(getComputedStyle(root).fontSize),
          scrollWidth: root.scrollWidth,
          innerWidth: window.innerWidth,
          bodyScrollWidth: document.body.scrollWidth,
          charts,
          details,
        };
      });
      // Each <details> clicked on its summary as a reader taps it.
      const summaries = await page.$$("details > summary");
      for (let i = 0; i < summaries.length; i++) {
        await summaries[i].scrollIntoView();
        await summaries[i].click();
        const open = await page.evaluate((k) => {
          const d = document.querySelectorAll("details")[k];
          const content = [...d.children].filter((c) => c.tagName !== "SUMMARY");
          const shown = content.some((c) => c.getBoundingClientRect().height > 0);
          return { open: d.open, contentShown: shown };
        }, i);
        Object.assign(facts.details[i], open);
      }
      // Opened details must not push the page sideways either.
      facts.scrollWidthOpen = await page.evaluate(() => document.documentElement.scrollWidth);
      // The places table's names, now open, drawn on more lines than they have words.
      facts.brokenPlaceNames = await page.evaluate(() =>
        [...document.querySelectorAll(".places tbody th")]
          .filter((cell) => {
            const range = document.createRange();
            range.selectNodeContents(cell);
            const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
            return lines > cell.textContent.trim().split(/[\s-]+/).length;
          })
          .map((cell) => cell.textContent.trim()),
      );
      // A tipper's own view: the page opened at the anchor of the second row of the standings.
      const anchor = await page.evaluate(
        () => document.querySelectorAll("table tbody tr[id]")[1]?.id ?? null,
      );
      facts.ownView = null;
      if (anchor !== null) {
        await page.goto(`${url}#${anchor}`, { waitUntil: "load" });
        facts.ownView = await page.evaluate((id) => {
          const row = document.getElementById(id);
          const box = row.getBoundingClientRect();
          const tips = document.getElementById(`tips-${id}`);
          const content = tips ? [...tips.children].filter((c) => c.tagName !== "SUMMARY") : [];
          const lines = [...document.querySelectorAll("svg g[class*=' l-']")].map((g) => ({
            own: g.classList.contains(`l-${id}`),
            opacity: Number(getComputedStyle(g).opacity),
            width: parseFloat(getComputedStyle(g.querySelector("polyline, use") ?? g).strokeWidth),
          }));
          // His own figures shown under his row, nobody else's.
          const figures = [...document.querySelectorAll("tr.own-figures")];
          const shownFigures = figures.filter((f) => f.getClientRects().length > 0);
          return {
            anchor: id,
            figures: figures.length,
            figuresShown: shownFigures.map((f) => f.previousElementSibling?.id ?? null),
            figuresText: shownFigures.map((f) => f.innerText),
            rowInView: box.top >= -1 && box.bottom <= window.innerHeight + 1,
            rowMarked: getComputedStyle(row.cells[0]).backgroundColor !==
              getComputedStyle(document.querySelectorAll("table tbody tr")[0].cells[0])
                .backgroundColor,
            ownLink: row.querySelector("a")?.getAttribute("href") ?? null,
            tipsShown: content.some((c) => c.getBoundingClientRect().height > 0),
            ownLine: lines.filter((l) => l.own),
            otherLines: lines.filter((l) => !l.own),
          };
        }, anchor);
      }
      found.push({ ...size, ...facts });
    } finally {
      await page.close();
    }
  }
  return found;
}

async function nameProblems(browser, url, names) {
  const page = await browser.newPage();
  try {
    await page.goto(url, { waitUntil: "load" });
    const found = [];
    for (const name of names) {
      found.push(
        await page.evaluate((typed) => {
          const field = document.getElementById("name");
          field.value = typed;
          field.dispatchEvent(new Event("input", { bubbles: true }));
          return document.getElementById("name-msg").textContent;
        }, name),
      );
    }
    return found;
  } finally {
    await page.close();
  }
}

async function fillTipForm(browser, url, tipper) {
  const page = await browser.newPage();
  try {
    await page.setViewport(PHONE);
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    // What "Kopieren" and "Senden" hand to the phone, caught where the phone would take it.
    await page.evaluateOnNewDocument(() => {
      window.handedOver = {};
      Object.defineProperty(navigator, "clipboard", {
        value: { writeText: (text) => ((window.handedOver.copied = text), Promise.resolve()) },
      });
      navigator.share = (data) => ((window.handedOver.shared = data), Promise.resolve());
    });
    await page.goto(url, { waitUntil: "load" });
    const read = () =>
      page.evaluate(() => ({
        name: document.getElementById("name").value,
        kurz: document.getElementById("kurz").value,
        block: document.getElementById("block").value,
        stand: document.getElementById("stand").textContent,
        picks: [...document.querySelectorAll("#picks .who")].map((e) => e.textContent),
        copyEnabled: !document.getElementById("kopieren").disabled,
        sendEnabled: !document.getElementById("senden").disabled,
        scrollWidth: document.documentElement.scrollWidth,
        innerWidth: window.innerWidth,
      }));
    await page.tap("#name");
    await page.keyboard.type(tipper);
    const empty = await read();
    // The choices tapped one by one until the form has all it needs, the third one moved up.
    const choices = await page.$$(".choices button");
    let taps = 0;
    // How far each tap moved the choice after it, the one the next tap aims at.
    const moved = [];
    const top = (element) => element.evaluate((e) => e.getBoundingClientRect().top);
    for (let k = 0; k < choices.length; k++) {
      const choice = choices[k];
      if ((await read()).block !== "") break;
      await choice.scrollIntoView();
      const next = choices[k + 1];
      const before = next ? await top(next) : null;
      await choice.tap();
      if (next) moved.push((await top(next)) - before);
      taps++;
      if (taps === 3) {
        const up = await page.$("#picks li:nth-child(3) button");
        await up.tap();
      }
    }
    const filled = await read();
    await page.tap("#kopieren");
    await page.tap("#senden");
    filled.handedOver = await page.evaluate(() => window.handedOver);
    filled.afterCopy = await page.evaluate(() => document.getElementById("stand").textContent);
    await page.reload({ waitUntil: "load" });
    const reloaded = await read();
    await page.tap("#neu");
    const cleared = await read();
    // By keyboard alone: the name typed, Tab on to the first choice, Space picks it.
    await page.focus("#name");
    await page.keyboard.type(tipper);
    let focused = "";
    for (let i = 0; i < 5 && !focused.startsWith("BUTTON"); i++) {
      await page.keyboard.press("Tab");
      focused = await page.evaluate(() => {
        const active = document.activeElement;
        return active.tagName + ":" + (active.dataset.name || "");
      });
    }
    await page.keyboard.press("Space");
    const keyboard = { focused, picks: (await read()).picks };
    // A search: a few letters of the fifth choice, its hit tapped; the search is empty again
    // and every choice shown.
    let searched = null;
    if (await page.$("#suche")) {
      await page.tap("#neu");
      const wanted = await page.$$eval(".choices button", (all) => all[4].dataset.name);
      await page.tap("#suche");
      await page.keyboard.type(wanted.slice(0, 4));
      const shownBefore = await page.$$eval(".choices button", (all) =>
        all.filter((b) => b.getClientRects().length > 0).length);
      const hit = await page.$(`.choices button[data-name="${wanted}"]`);
      await hit.tap();
      searched = {
        wanted,
        shownBefore,
        search: await page.$eval("#suche", (e) => e.value),
        focused: await page.evaluate(() => document.activeElement.id),
        shownAfter: await page.$$eval(".choices button", (all) =>
          all.filter((b) => b.getClientRects().length > 0).length),
        picks: (await read()).picks,
      };
    }
    // Without script: the text that says what to do shows, the parts made for the script do not.
    const plain = await browser.newPage();
    await plain.setJavaScriptEnabled(false);
    await plain.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    await plain.goto(url, { waitUntil: "load" });
    const withoutScript = await plain.evaluate(() => ({
      text: document.body.innerText,
      hiddenParts: [...document.querySelectorAll(".needs-js")].every(
        (e) => e.getClientRects().length === 0,
      ),
      choices: document.querySelectorAll(".choices button").length,
    }));
    await plain.close();
    return { empty, filled, reloaded, cleared, keyboard, searched, withoutScript, taps, moved, errors };
  } finally {
    await page.close();
  }
}

async function screenshot(browser, url, shot) {
  const page = await browser.newPage();
  try {
    const mobile = shot.width < 800;
    await page.setViewport({
      width: shot.width,
      height: mobile ? 844 : 800,
      isMobile: mobile,
      hasTouch: mobile,
      deviceScaleFactor: mobile ? 2 : 1,
    });
    await page.emulateMediaFeatures([
      { name: "prefers-color-scheme", value: shot.mode === "dark" ? "dark" : "light" },
    ]);
    await page.goto(url, { waitUntil: "load" });
    if (shot.mode === "print") {
      await page.pdf({ path: shot.file, format: "A4", printBackground: false });
    } else {
      const clip = shot.band && {
        x: 0,
        y: shot.band[0],
        width: shot.width,
        height: shot.band[1] - shot.band[0],
      };
      const area = clip ? { clip, captureBeyondViewport: true } : { fullPage: true };
      await page.screenshot({ path: shot.file, ...area });
    }
    return { ...shot };
  } finally {
    await page.close();
  }
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const chromium = await launch();
  const report = { pages: {}, screenshots: [] };
  try {
    report.chromium = await chromium.browser.version();
    for (const name of options.pages) {
      const url = new URL(name, options.base).href;
      const entry = {};
      if (options.layout) entry.layout = await measureLayout(chromium.browser, url);
      if (options.axe) entry.axe = await runAxe(chromium.browser, url);
      if (options.lighthouse) entry.lighthouse = await runLighthouse(chromium.browser, url);
      if (options.tipper) entry.tipForm = await fillTipForm(chromium.browser, url, options.tipper);
      if (options.names) entry.nameProblems = await nameProblems(chromium.browser, url, options.names);
      report.pages[name] = entry;
    }
    for (const shot of options.shots) {
      const url = new URL(shot.page, options.base).href;
      report.screenshots.push(await screenshot(chromium.browser, url, shot));
    }
  } finally {
    await chromium.close();
  }
  process.stdout.write(JSON.stringify(report, null, 1) + "\n");
}

main().catch((error) => {
  process.stderr.write(`${error.stack || error}\n`);
  process.exit(1);
});
