// The shopper code is only right if a real browser, given the bytes that
// pricory-code prints, posts what the service expects. Quoting mistakes in
// the hidden values, a wrong field order or a list box of the wrong height
// show up nowhere else, so this test puts the code into a page, lets headless
// chromium submit it and looks at the raw request.
//
// The form's own endpoint address is kept: chromium resolves the endpoint's
// host to a loopback service of this test, which records each request.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import { launchChromium } from './headless-chromium.mjs';

const ENDPOINT = new URL(
  process.env.PRICORY_SHOP_SEARCH_ENDPOINT || 'http://www.gleanix.com/cgi-bin/shop2.cgi');
const SERVICE_HOME = process.env.PRICORY_SERVICE_HOME_URL || 'http://www.gleanix.com/';
const CODE_EXE = process.env.PRICORY_CODE_EXE;

const WAIT_MS = 15_000;
const LAUNCH_MS = 60_000;
const TEST_MS = 60_000;

const CODE_LINES = 35;
const FIELD_ORDER = ['logo', 'home', 'title', 'category', 'keyword', 'submit'];
const KEYWORDS = 'digital camera "zoom" & 50% <off>';

function findChromium() {
  const candidates = ['/usr/bin/chromium',
    ...(process.env.PATH || '').split(path.delimiter).filter(Boolean)
      .map((dir) => path.join(dir, 'chromium'))];
  for (const candidate of candidates) {
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not this one
    }
  }
  return null;
}

// Checked before any test is declared, so that a missing piece gives one
// failure that says what to do rather than a page of stack traces.
async function loadPrerequisites() {
  const problems = [];
  const chromiumPath = findChromium();
  if (!chromiumPath)
    problems.push('chromium was found neither at /usr/bin/chromium nor on PATH; ' +
      'install the Debian package "chromium"');
  if (!CODE_EXE) {
    problems.push('PRICORY_CODE_EXE is not set; run this test through ctest, or set it to ' +
      'the built pricory-code');
  } else {
    try {
      accessSync(CODE_EXE, constants.X_OK);
    } catch {
      problems.push(`PRICORY_CODE_EXE=${CODE_EXE} is not an executable file; build the ` +
        'target pricory-code');
    }
  }
  return { problems, chromiumPath };
}

// pricory-code gets a scratch install folder and a scratch HOME, so that
// a custom shopper's ad folder and any settings it reads stay in here.
function makeCodePrinter(scratch) {
  const mainDir = path.join(scratch, 'main');
  mkdirSync(mainDir);
  // The ad folder is filled from these; without them the tool says so and
  // exits 3.
  writeFileSync(path.join(mainDir, 'sa.dat'), 'ad page');
  writeFileSync(path.join(mainDir, 'b.dat'), 'banner');
  const env = {
    ...process.env,
    HOME: path.join(scratch, 'home'),
    XDG_CONFIG_HOME: path.join(scratch, 'home', '.config'),
    XDG_DATA_HOME: path.join(scratch, 'data'),
  };
  return (args) => execFileSync(CODE_EXE, ['--main-dir', mainDir, ...args], {
    env,
    timeout: WAIT_MS,
    maxBuffer: 1 << 20,
  });
}

function assertCrLfLines(code) {
  const text = code.toString('latin1');
  assert.ok(text.endsWith('\r\n'), 'the shopper code must end with CR LF');
  const lines = text.slice(0, -2).split('\r\n');
  lines.forEach((line, i) => {
    assert.doesNotMatch(line, /[\r\n]/, `line ${i + 1} of the shopper code holds a bare CR or LF`);
  });
  assert.equal(lines.length, CODE_LINES, `the shopper code must have ${CODE_LINES} lines`);
  return lines;
}

function customArgs({ title, home, logo }) {
  return ['--custom', '--title', title, '--home', home, '--logo', logo];
}

const QUOTED_TITLE = 'Joe\'s "Best" <Shop> & Co. %s \u2014 \u00c6r\u00f8';
const QUOTED_HOME = 'http://www.example.com/?a="1"&b=<2>';
const QUOTED_LOGO = 'http://www.example.com/logo "x".gif';
const PLAIN_HOME = 'http://www.example.com/';

const STYLES = [
  { name: 'Full', args: [], rows: 16 },
  { name: 'Compact', args: ['--compact'], rows: 1 },
];

// `sent` is what the service must receive in the hidden fields. A form post
// normalises every line break in a value, CR, LF or CR LF, to CR LF.
const SHOPPERS = [
  {
    name: 'standard shopper',
    args: [],
    sent: { logo: '', home: SERVICE_HOME, title: 'Gleanix' },
  },
  {
    name: 'custom shopper with quotes, "%s", ampersands, angle brackets and non-ASCII letters',
    args: customArgs({ title: QUOTED_TITLE, home: QUOTED_HOME, logo: QUOTED_LOGO }),
    sent: { logo: QUOTED_LOGO, home: QUOTED_HOME, title: QUOTED_TITLE },
  },
  {
    name: 'custom shopper whose logo box still holds "http://"',
    args: customArgs({ title: 'Plain Shop', home: PLAIN_HOME, logo: 'http://' }),
    sent: { logo: '', home: PLAIN_HOME, title: 'Plain Shop' },
  },
  {
    name: 'custom shopper whose title holds CR LF',
    args: customArgs({ title: 'First line\r\nSecond line', home: PLAIN_HOME, logo: QUOTED_LOGO }),
    sent: { logo: QUOTED_LOGO, home: PLAIN_HOME, title: 'First line\r\nSecond line' },
  },
  {
    name: 'custom shopper whose title holds a bare LF',
    args: customArgs({ title: 'First line\nSecond line', home: PLAIN_HOME, logo: QUOTED_LOGO }),
    sent: { logo: QUOTED_LOGO, home: PLAIN_HOME, title: 'First line\r\nSecond line' },
  },
  {
    name: 'custom shopper whose title holds a bare CR',
    args: customArgs({ title: 'First line\rSecond line', home: PLAIN_HOME, logo: QUOTED_LOGO }),
    sent: { logo: QUOTED_LOGO, home: PLAIN_HOME, title: 'First line\r\nSecond line' },
  },
];

const VISITS = [
  { name: 'picks no category', pick: null, category: 'Books by Keyword' },
  { name: 'picks "Computer Hardware"', pick: 'Computer Hardware', category: 'Hardware' },
];

// Serves the pages under test and stands in for the service: every request
// is recorded, and a request that is not for a page is a submission.
class LoopbackService {
  #server = http.createServer((req, res) => this.#handle(req, res));
  #pages = new Map();
  #submissions = [];
  #waiters = [];

  async start() {
    await new Promise((resolve, reject) => {
      this.#server.once('error', reject);
      this.#server.listen(0, '127.0.0.1', resolve);
    });
    this.port = this.#server.address().port;
  }

  async stop() {
    this.#server.closeAllConnections();
    await new Promise((resolve) => this.#server.close(() => resolve()));
  }

  addPage(bytes) {
    const pagePath = `/pages/${this.#pages.size + 1}.html`;
    this.#pages.set(pagePath, bytes);
    return `http://127.0.0.1:${this.port}${pagePath}`;
  }

  submissionCount() {
    return this.#submissions.length;
  }

  nextSubmission() {
    return new Promise((resolve, reject) => {
      const waiter = { resolve };
      const timer = setTimeout(() => {
        this.#waiters.splice(this.#waiters.indexOf(waiter), 1);
        reject(new Error(`no form post reached the service within ${WAIT_MS} ms`));
      }, WAIT_MS);
      waiter.resolve = (request) => {
        clearTimeout(timer);
        resolve(request);
      };
      this.#waiters.push(waiter);
    });
  }

  #handle(req, res) {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      const page = req.method === 'GET' ? this.#pages.get(req.url) : undefined;
      if (page) {
        res.writeHead(200, {
          'content-type': 'text/html; charset=utf-8',
          'cache-control': 'no-store',
        });
        res.end(page);
        return;
      }
      if (req.method === 'GET' && req.url === '/favicon.ico') {
        res.writeHead(404).end();
        return;
      }
      const request = {
        method: req.method,
        host: req.headers.host,
        path: req.url,
        contentType: req.headers['content-type'],
        body: Buffer.concat(chunks).toString('latin1'),
      };
      this.#submissions.push(request);
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      res.end('<!DOCTYPE html><html><head><meta charset="utf-8"><title>Received</title></head>' +
        '<body><p>Your search has been received.</p></body></html>');
      const waiter = this.#waiters.shift();
      if (waiter)
        waiter.resolve(request);
    });
  }
}

function pageHolding(code) {
  return Buffer.concat([
    Buffer.from('<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>'),
    code,
    Buffer.from('</body></html>'),
  ]);
}

function categoryListLayout(page) {
  return page.evaluate(() => {
    const list = document.querySelector('select[name="category"]');
    const keyword = document.querySelector('input[name="keyword"]');
    return {
      size: list.size,
      multiple: list.multiple,
      options: list.options.length,
      clientHeight: list.clientHeight,
      scrollHeight: list.scrollHeight,
      offsetHeight: list.offsetHeight,
      optionHeight: list.options[0].getBoundingClientRect().height,
      keywordHeight: keyword.getBoundingClientRect().height,
      keywordSize: keyword.size,
    };
  });
}

function assertCategoryList(layout, style) {
  assert.equal(layout.options, 20, 'the category list must offer 20 categories');
  assert.equal(layout.multiple, false, 'the category list must allow one choice');
  assert.equal(layout.size, style.rows,
    `the ${style.name} category list must have size ${style.rows}`);
  if (style.rows > 1) {
    assert.ok(layout.optionHeight > 0, 'a list box lays out its rows');
    const visibleRows = layout.clientHeight / layout.optionHeight;
    assert.ok(Math.abs(visibleRows - style.rows) < 0.5,
      `the list box must show ${style.rows} rows, shows ${visibleRows.toFixed(2)} ` +
      `(${layout.clientHeight} px for rows of ${layout.optionHeight} px)`);
    assert.ok(layout.scrollHeight > layout.clientHeight,
      'the list box must scroll to the rows below the first 16');
  } else {
    // A drop-down lays out no rows of its own until it is opened.
    assert.equal(layout.optionHeight, 0, 'a drop-down list shows no rows while closed');
    assert.ok(layout.offsetHeight < 2 * layout.keywordHeight,
      `a drop-down list is one line high, not ${layout.offsetHeight} px`);
  }
}

const { problems, chromiumPath } = await loadPrerequisites();

if (problems.length > 0) {
  test('the browser test can run', () => {
    assert.fail(problems.join('\n'));
  });
} else {
  describe('shopper code submitted by chromium', () => {
    const scratch = mkdtempSync(path.join(os.tmpdir(), 'pricory-e2e-'));
    const service = new LoopbackService();
    const printCode = makeCodePrinter(scratch);
    let browser;

    before(async () => {
      await service.start();
      const home = path.join(scratch, 'browser-home');
      const profile = path.join(scratch, 'profile');
      mkdirSync(home);
      mkdirSync(profile);
      const args = [
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--no-proxy-server',
        `--host-resolver-rules=MAP ${ENDPOINT.hostname} 127.0.0.1:${service.port}`,
      ];
      browser = await launchChromium({
        executablePath: chromiumPath,
        userDataDir: profile,
        args,
        env: {
          ...process.env,
          HOME: home,
          XDG_CONFIG_HOME: path.join(home, '.config'),
          XDG_CACHE_HOME: path.join(home, '.cache'),
        },
        timeout: WAIT_MS,
        launchTimeout: LAUNCH_MS,
      });
    }, { timeout: 2 * LAUNCH_MS });

    after(async () => {
      try {
        await browser?.close();
      } finally {
        await service.stop();
        rmSync(scratch, { recursive: true, force: true });
      }
    }, { timeout: LAUNCH_MS });

    // Opens the code in a page as it stands, fills the keyword box, picks a
    // category if asked and presses "Shop!"; gives back what the service got.
    async function submit(code, { pick = null, keywords = KEYWORDS, check = () => {} } = {}) {
      const bytes = pageHolding(code);
      const page = await browser.newPage();
      try {
        const response = await page.goto(service.addPage(bytes));
        assert.equal(response.status, 200, 'the page with the shopper code must load');
        assert.deepEqual(response.body, bytes, 'the browser must get the code unchanged');
        await check(page);
        await page.fill('input[name="keyword"]', keywords);
        if (pick !== null)
          await page.selectOption('select[name="category"]', pick);
        const earlier = service.submissionCount();
        const received = service.nextSubmission();
        // Awaited below; a click that fails first must not leave it unhandled.
        received.catch(() => {});
        await page.clickButton('Shop!');
        const request = await received;
        await page.waitForURL(ENDPOINT.href);
        assert.equal(service.submissionCount(), earlier + 1, 'one press must post the form once');
        return request;
      } finally {
        await browser.closePage(page);
      }
    }

    function assertFormPost(request) {
      assert.equal(request.method, 'POST');
      assert.equal(request.host, ENDPOINT.host, 'the form must post to the endpoint\'s host');
      assert.equal(request.path, '/cgi-bin/shop2.cgi');
      assert.equal(request.path, ENDPOINT.pathname);
      assert.equal(request.contentType, 'application/x-www-form-urlencoded');
    }

    function fieldsOf(request) {
      return [...new URLSearchParams(request.body)];
    }

    test('the endpoint is an http address whose path is /cgi-bin/shop2.cgi', () => {
      assert.equal(ENDPOINT.protocol, 'http:');
      assert.equal(ENDPOINT.pathname, '/cgi-bin/shop2.cgi');
    });

    for (const style of STYLES) {
      describe(`${style.name} style`, () => {
        for (const shopper of SHOPPERS) {
          for (const visit of VISITS) {
            test(`${shopper.name}: the visitor ${visit.name}`, { timeout: TEST_MS }, async (t) => {
              const code = printCode([...style.args, ...shopper.args]);
              const lines = assertCrLfLines(code);
              assert.equal(lines[3], `<form method="POST" action="${ENDPOINT.href}">`);

              const request = await submit(code, {
                pick: visit.pick,
                check: async (page) => {
                  const layout = await categoryListLayout(page);
                  assertCategoryList(layout, style);
                  assert.equal(layout.keywordSize, 18, 'the keyword box is 18 characters wide');
                },
              });

              t.diagnostic(`sent: ${request.body}`);
              assertFormPost(request);
              assert.deepEqual(fieldsOf(request), [
                ['logo', shopper.sent.logo],
                ['home', shopper.sent.home],
                ['title', shopper.sent.title],
                ['category', visit.category],
                ['keyword', KEYWORDS],
                ['submit', 'Shop!'],
              ]);
              assert.deepEqual(fieldsOf(request).map(([name]) => name), FIELD_ORDER);
            });
          }
        }
      });
    }

    describe('the checks catch a broken code', () => {
      const title = 'Joe\'s "Best"';

      test('a raw double quote in the title cuts the value the service gets', { timeout: TEST_MS },
        async (t) => {
          const code = printCode(customArgs({ title, home: PLAIN_HOME, logo: 'http://' }));
          const text = code.toString('latin1');
          const escaped = 'value="Joe\'s &quot;Best&quot;"';
          assert.ok(text.includes(escaped), 'the printed code carries the quotes as &quot;');
          const broken = Buffer.from(text.replace(escaped, 'value="Joe\'s "Best""'), 'latin1');

          const request = await submit(broken);
          t.diagnostic(`sent: ${request.body}`);
          assertFormPost(request);
          const sent = new URLSearchParams(request.body).get('title');
          assert.notEqual(sent, title, 'a raw quote must not reach the service intact');
          assert.equal(sent, 'Joe\'s ', 'the browser ends the value at the raw quote');
        });

      test('a line without its CR LF is refused', () => {
        const code = printCode([]);
        const text = code.toString('latin1');
        assertCrLfLines(code);
        const variants = {
          'a bare LF': text.replace('\r\n', '\n'),
          'a bare CR': text.replace('\r\n', '\r'),
          'no CR LF at the end': text.slice(0, -2),
          'two lines run together': text.replace('\r\n', ''),
          'a raw line break in a value': text.replace('value="Gleanix"', 'value="Glea\r\nnix"'),
        };
        for (const [name, variant] of Object.entries(variants)) {
          assert.notEqual(variant, text, `${name}: the broken copy differs from the code`);
          assert.throws(() => assertCrLfLines(Buffer.from(variant, 'latin1')),
            assert.AssertionError, `${name} must fail the line check`);
        }
      });
    });
  });
}
