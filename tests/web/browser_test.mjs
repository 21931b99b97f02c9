// Plays the browser build in Chromium by touch on a phone-sized page: tap to play, the privacy panel,
// the menu's play button, the lobby, a venue and back, a drag along the street; then a reload finds the
// saved answer again and an offline reload still starts the game. Waits only on the lines the game prints.
// usage: node browser_test.mjs BUILD_DIR [OUT_DIR]
import { spawn } from "node:child_process";
import { createServer } from "node:http";
import { readFile, mkdir } from "node:fs/promises";
import { dirname, extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const buildDir = process.argv[2];
const outDir = process.argv[3] || join(buildDir, "browser-test");
if (!buildDir) {
  console.error("usage: node browser_test.mjs BUILD_DIR [OUT_DIR]");
  process.exit(2);
}
const waitMs = Number(process.env.SMK_WEB_WAIT_MS || 60000);

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
                ".json": "application/json", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png" };
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  try {
    const body = await readFile(join(buildDir, path));
    // Cross-origin isolation gives the page's clock its fine resolution for the frame times.
    res.writeHead(200, { "Content-Type": types[extname(path)] || "application/octet-stream", "Cache-Control": "no-cache",
                         "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const url = `http://127.0.0.1:${server.address().port}/supermarket.html`;

// The demo server of the cross-promotion lists, on a free port; the game's link to port 8765 is routed there.
const repo = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const demoPort = await new Promise((ok) => { const s = createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => ok(p)); }); });
const demo = spawn("python3", [join(repo, "tools", "demo_server.py"), "--port", String(demoPort)], { stdio: ["ignore", "pipe", process.env.SMK_WEB_VERBOSE ? "inherit" : "ignore"] });
await new Promise((ok, fail) => {
  demo.stdout.on("data", (d) => { if (/demo server on/.test(String(d))) ok(); });
  demo.on("exit", (code) => fail(new Error("the demo server stopped with status " + code)));
});

const lines = [];
const waiters = [];
function onLine(text) {
  lines.push(text);
  if (process.env.SMK_WEB_VERBOSE) console.log("  page: " + text);
  for (const w of [...waiters]) if (w.re.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.ok(text); }
}
// The first line matching `re` printed from `from` on (an index into the lines seen so far).
function line(re, from) {
  const seen = lines.slice(from).find((t) => re.test(t));
  if (seen) return Promise.resolve(seen);
  return new Promise((ok, fail) => {
    const w = { re, ok };
    waiters.push(w);
    setTimeout(() => {
      const i = waiters.indexOf(w);
      if (i >= 0) { waiters.splice(i, 1); fail(new Error(`no line matching ${re} within ${waitMs} ms`)); }
    }, waitMs);
  });
}

const browser = await chromium.launch({ executablePath: process.env.SMK_CHROMIUM || "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--autoplay-policy=user-gesture-required"] });
let failed = false;
let page;
try {
  const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  // The demo server sends no CORS headers; a real list server must allow the game's origin.
  await context.route(new RegExp(`^http://127\\.0\\.0\\.1:(8765|${demoPort})/`), async (route) => {
    const target = new URL(route.request().url());
    target.port = String(demoPort);
    const response = await route.fetch({ url: target.toString() });
    await route.fulfill({ response, headers: { ...response.headers(), "access-control-allow-origin": "*" } });
  });
  page = await context.newPage();
  page.on("console", (m) => onLine(m.text()));
  page.on("pageerror", (e) => onLine("page error: " + e.message));
  const cdp = await context.newCDPSession(page);

  const center = async (path) => {
    const p = await page.evaluate((n) => Module.nodeCenter(n), path);
    if (!p) throw new Error(`node ${path} is not in the game`);
    return p;
  };
  const nextFrame = () => page.evaluate(() => new Promise((ok) => requestAnimationFrame(ok)));
  // Panels slide in: a node is tapped once it is active and has kept its place for a few frames.
  const settled = async (path) => {
    let last = null, still = 0;
    for (let frames = 0; frames < 1200 && still < 8; ++frames) {
      await nextFrame();
      const p = await center(path);
      still = p.active && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5 ? still + 1 : 0;
      last = p;
    }
    if (still < 8) throw new Error(`node ${path} did not come to rest (active: ${last.active})`);
    return last;
  };
  const gone = async (path) => {
    for (let frames = 0; frames < 1200; ++frames) {
      if (!(await center(path)).active) return;
      await nextFrame();
    }
    throw new Error(`node ${path} is still shown`);
  };
  const tap = async (path) => {
    const p = await settled(path);
    if (process.env.SMK_WEB_VERBOSE) console.log(`  tap ${path} at ${p.x.toFixed(0)},${p.y.toFixed(0)}`);
    await page.touchscreen.tap(p.x, p.y);
  };
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const drag = async (path, dx, steps = 12) => {
    const p = await center(path);
    await touch("touchStart", [{ x: p.x, y: p.y }]);
    for (let i = 1; i <= steps; ++i) {
      await touch("touchMove", [{ x: p.x + dx * i / steps, y: p.y }]);
      await page.evaluate(() => new Promise((ok) => requestAnimationFrame(ok)));
    }
    await touch("touchEnd", []);
  };
  const step = (what) => console.log("web: " + what);
  // Frame logic: the runtime's whole frame, redraw check included, without raster and present, summed over
  // 600 display frames once the scene has settled; the page's clock is fine only when cross-origin isolated.
  const frameLogic = async (scene) => {
    for (let i = 0; i < 120; ++i) await nextFrame();
    const s = await page.evaluate(async () => {
      const start = Module.frameStats();
      await new Promise((ok) => { let n = 0; const f = () => (++n >= 600 ? ok() : requestAnimationFrame(f)); requestAnimationFrame(f); });
      const end = Module.frameStats();
      return { frames: end.frames - start.frames, logicMs: end.totalMs - start.totalMs - (end.drawMs - start.drawMs),
               drawMs: end.drawMs - start.drawMs, isolated: crossOriginIsolated };
    });
    const us = (ms) => (1000 * ms / Math.max(1, s.frames)).toFixed(1);
    return `web: frame logic on ${scene}: ${us(s.logicMs)} us a frame (drawing ${us(s.drawMs)} us more) over ${s.frames} ` +
           `frames at ${await page.evaluate(() => Module.canvas.width + "x" + Module.canvas.height)}` +
           (s.isolated ? "" : " (page not cross-origin isolated: coarse clock)");
  };

  // Does `action`, then waits for a line matching `re` printed since the action began.
  const after = async (action, re) => {
    const mark = lines.length;
    await action();
    return line(re, mark);
  };

  await page.goto(url);
  const first = await line(/first frame drawn at \d+ ms/, 0);
  await line(/scene Menu shown/, 0);
  const loadMs = Number(first.match(/at (\d+) ms/)[1]);
  // The cross-promotion list comes through the browser's fetch.
  await line(/cross promo : load json {2}success/, 0);
  step("cross-promotion list downloaded");
  const soundState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  const before = await soundState();
  await after(() => page.tap("#tap"), /tap to play: sound unlocked/);
  let sound = await soundState();
  for (let frames = 0; frames < 120 && sound !== "running"; ++frames) {
    await page.evaluate(() => new Promise((ok) => requestAnimationFrame(ok)));
    sound = await soundState();
  }
  if (sound !== "running") throw new Error(`sound is ${sound} after the first tap (it was ${before})`);
  step(`tapped to play: sound ${before} before, ${sound} after`);

  // A fresh browser: the privacy panel asks first; the answer is saved at once.
  // The panel waits a second before it fades and grows in, keeping still meanwhile: let that pass first.
  for (let i = 0; i < 120; ++i) await nextFrame();
  await after(() => tap("Engine/Privacy/Content/Card/Accept"), /saves written to the browser's storage/);
  await gone("Engine/Privacy");
  step("privacy accepted and saved");
  const menuLogic = await frameLogic("Menu");

  await after(() => tap("Canvas/Main/ScreenMain/PlayButton"), /scene Lobby shown/);
  await after(() => tap("Canvas/Main/Strip/Venue_QuickShop"), /scene FreeShop shown/);
  await after(() => tap("Canvas/Main/HomeButton"), /scene Lobby shown/);
  let mark;
  const start = await settled("Canvas/Main/Strip/Venue_QuickShop");
  await drag("Canvas/Main/Strip/Venue_QuickShop", -300);
  const moved = await settled("Canvas/Main/Strip/Venue_QuickShop");
  if (!(moved.x < start.x - 100)) throw new Error(`the street did not follow the drag (${start.x} -> ${moved.x})`);
  step("played: menu, lobby, a venue and back, a drag along the street");
  const lobbyLogic = await frameLogic("Lobby");
  await mkdir(outDir, { recursive: true });
  await page.screenshot({ path: join(outDir, "lobby.png") });

  // The canvas and the game's screen follow the page's size and pixel ratio after the start.
  await cdp.send("Emulation.setDeviceMetricsOverride", { width: 740, height: 360, deviceScaleFactor: 3, mobile: true });
  let sizes;
  for (let frames = 0; frames < 600; ++frames) {
    await page.evaluate(() => new Promise((ok) => requestAnimationFrame(ok)));
    sizes = await page.evaluate(() => {
      const v = Module.ccall("smk_node_point", "string", ["string"], ["Canvas"]).split(" ").map(Number);
      return { canvas: [Module.canvas.width, Module.canvas.height], screen: [v[2], v[3]] };
    });
    if (sizes.canvas.join() === "2220,1080" && sizes.screen.join() === "2220,1080") break;
  }
  if (sizes.screen.join() !== "2220,1080")
    throw new Error(`after resizing the page to 740x360 at ratio 3: canvas ${sizes.canvas}, game screen ${sizes.screen}`);
  step("canvas followed the page to 740x360 at pixel ratio 3");
  // The saved answer comes back from IndexedDB: no panel, no fresh privacy file.
  mark = lines.length;
  await page.reload();
  await line(/scene Menu shown/, mark);
  const stored = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile("/data/privacypolicy.txt")));
  if (!/"m_firstStart"\s*:\s*false/.test(stored)) throw new Error("the privacy answer was not kept: " + stored);
  if (lines.slice(mark).some((t) => /privacy policy data doesnt exist/.test(t))) throw new Error("the saved data was lost on reload");
  step("reload kept the saved privacy answer");

  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  // Installable to the home screen; a test profile is always a private one, which Chromium does not install from.
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  const blocking = installabilityErrors.filter((e) => e.errorId !== "in-incognito");
  if (blocking.length) throw new Error("the page cannot be installed: " + blocking.map((e) => e.errorId).join(", "));
  step("the page is installable");
  await context.setOffline(true);
  mark = lines.length;
  await page.reload();
  await line(/scene Menu shown/, mark);
  step("offline reload started the game");

  console.log(`web: first frame drawn ${loadMs} ms after the page started loading`);
  console.log(menuLogic);
  console.log(lobbyLogic);
  console.log("web: browser test passed");
} catch (e) {
  failed = true;
  console.error("web: browser test FAILED: " + e.message);
  console.error(lines.slice(-30).map((t) => "  page: " + t).join("\n"));
  if (page) {
    await mkdir(outDir, { recursive: true });
    await page.screenshot({ path: join(outDir, "failed.png") }).catch(() => {});
    console.error(`  the page as it was: ${join(outDir, "failed.png")}`);
  }
} finally {
  await browser.close();
  server.close();
  demo.kill();
}
process.exit(failed ? 1 : 0);
