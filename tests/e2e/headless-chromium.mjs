// Drives the system's chromium over its DevTools protocol on a pipe
// (--remote-debugging-pipe: JSON messages ended by NUL, commands on the
// child's fd 3, answers and events on its fd 4). A browser test tool would
// pin a Node newer than the one Debian ships, and expects a browser of the
// version it was built with; this needs neither, only the few protocol
// commands that have stayed the same across chromium's releases.

import { spawn } from 'node:child_process';

const STDERR_KEPT = 8192;

function withTimeout(promise, ms, what) {
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

class Connection {
  #child;
  #nextId = 1;
  #pending = new Map();
  #listeners = new Set();
  #buffered = [];
  #stderr = '';
  #closedBecause = null;
  exited;

  constructor(child) {
    this.#child = child;
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => {
      this.#stderr = (this.#stderr + text).slice(-STDERR_KEPT);
    });
    child.stdio[4].on('data', (chunk) => this.#receive(chunk));
    // A write after chromium has gone fails here too; the exit below says why.
    child.stdio[3].on('error', () => {});
    this.exited = new Promise((resolve) => {
      child.once('exit', (code, signal) => {
        this.#fail(new Error(`chromium exited (${signal || `status ${code}`})` +
          (this.#stderr ? `; it wrote:\n${this.#stderr}` : '')));
        resolve();
      });
    });
    child.once('error', (error) => this.#fail(new Error(`chromium did not start: ${error.message}`)));
  }

  send(method, params = {}, { sessionId, timeout }) {
    if (this.#closedBecause)
      return Promise.reject(this.#closedBecause);
    const id = this.#nextId++;
    const message = { id, method, params };
    if (sessionId)
      message.sessionId = sessionId;
    const answer = new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject, method });
    });
    this.#child.stdio[3].write(`${JSON.stringify(message)}\0`);
    return withTimeout(answer, timeout, method).finally(() => this.#pending.delete(id));
  }

  // The listener sees every event; it returns true once it has had enough.
  listen(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  kill() {
    this.#child.kill('SIGKILL');
  }

  #receive(chunk) {
    let end = chunk.indexOf(0);
    while (end !== -1) {
      this.#buffered.push(chunk.subarray(0, end));
      this.#dispatch(JSON.parse(Buffer.concat(this.#buffered).toString('utf8')));
      this.#buffered = [];
      chunk = chunk.subarray(end + 1);
      end = chunk.indexOf(0);
    }
    if (chunk.length > 0)
      this.#buffered.push(chunk);
  }

  #dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.#pending.get(message.id);
      if (!waiter)
        return;
      if (message.error)
        waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else
        waiter.resolve(message.result);
      return;
    }
    for (const listener of [...this.#listeners]) {
      if (listener(message))
        this.#listeners.delete(listener);
    }
  }

  #fail(error) {
    if (this.#closedBecause)
      return;
    this.#closedBecause = error;
    for (const waiter of this.#pending.values())
      waiter.reject(error);
    this.#pending.clear();
  }
}

// Waits for the first event of one session that `accept` takes, giving back
// what `accept` returned.
function nextEvent(connection, sessionId, accept, timeout, what) {
  let stop;
  const seen = new Promise((resolve) => {
    stop = connection.listen((message) => {
      if (message.sessionId !== sessionId)
        return false;
      const value = accept(message.method, message.params);
      if (value === undefined)
        return false;
      resolve(value);
      return true;
    });
  });
  return withTimeout(seen, timeout, what).finally(() => stop());
}

export class Page {
  #connection;
  #targetId;
  #sessionId;
  #timeout;
  #url = 'about:blank';
  #loaded = true;
  #navigationWaiters = new Set();

  constructor(connection, targetId, sessionId, timeout) {
    this.#connection = connection;
    this.#targetId = targetId;
    this.#sessionId = sessionId;
    this.#timeout = timeout;
    this.stopListening = connection.listen((message) => {
      if (message.sessionId !== sessionId)
        return false;
      if (message.method === 'Page.frameNavigated' && !message.params.frame.parentId) {
        this.#url = message.params.frame.url;
        this.#loaded = false;
      } else if (message.method === 'Page.loadEventFired') {
        this.#loaded = true;
      }
      for (const check of [...this.#navigationWaiters])
        check();
      return false;
    });
  }

  send(method, params = {}) {
    return this.#connection.send(method, params,
      { sessionId: this.#sessionId, timeout: this.#timeout });
  }

  get targetId() {
    return this.#targetId;
  }

  // Loads `url` and gives back the main document's status and the bytes the
  // browser received for it.
  async goto(url) {
    const response = nextEvent(this.#connection, this.#sessionId, (method, params) => {
      if (method === 'Network.responseReceived' && params.type === 'Document')
        return params;
      return undefined;
    }, this.#timeout, `the response for ${url}`);
    const loaded = this.#waitFor(() => this.#url === url && this.#loaded, `loading ${url}`);
    // Awaited below; a navigation that fails first must not leave them unhandled.
    response.catch(() => {});
    loaded.catch(() => {});
    const finished = new Map();
    const stop = this.#connection.listen((message) => {
      if (message.sessionId === this.#sessionId &&
          (message.method === 'Network.loadingFinished' ||
           message.method === 'Network.loadingFailed'))
        finished.set(message.params.requestId, message.method);
      return false;
    });
    try {
      const navigation = await this.send('Page.navigate', { url });
      if (navigation.errorText)
        throw new Error(`loading ${url} failed: ${navigation.errorText}`);
      const { requestId, response: { status } } = await response;
      await loaded;
      if (finished.get(requestId) !== 'Network.loadingFinished')
        throw new Error(`the body of ${url} did not arrive whole`);
      const { body, base64Encoded } = await this.send('Network.getResponseBody', { requestId });
      return { status, body: Buffer.from(body, base64Encoded ? 'base64' : 'utf8') };
    } finally {
      stop();
    }
  }

  // Runs `fn` in the page, given `arg`, and gives back its result as JSON.
  async evaluate(fn, arg) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression: `(${fn})(${JSON.stringify(arg)})`,
      returnByValue: true,
      awaitPromise: true,
    });
    if (exceptionDetails) {
      const text = exceptionDetails.exception?.description || exceptionDetails.text;
      throw new Error(`in the page: ${text}`);
    }
    return result.value;
  }

  // Types `text` into the one element that `selector` finds, replacing what
  // it held, as keystrokes would.
  async fill(selector, text) {
    await this.evaluate((css) => {
      const found = document.querySelectorAll(css);
      if (found.length !== 1)
        throw new Error(`${found.length} elements match ${css}, not one`);
      found[0].focus();
      found[0].select();
    }, selector);
    await this.send('Input.insertText', { text });
    const value = await this.evaluate((css) => document.querySelector(css).value, selector);
    if (value !== text)
      throw new Error(`${selector} holds ${JSON.stringify(value)} after typing ${JSON.stringify(text)}`);
  }

  // Picks the option labelled `label` in the one list that `selector` finds,
  // with the events a visitor's choice fires.
  async selectOption(selector, label) {
    await this.evaluate(({ css, wanted }) => {
      const found = document.querySelectorAll(css);
      if (found.length !== 1)
        throw new Error(`${found.length} elements match ${css}, not one`);
      const list = found[0];
      const option = [...list.options].find((o) => o.label === wanted);
      if (!option)
        throw new Error(`${css} has no option labelled ${wanted}`);
      list.focus();
      option.selected = true;
      list.dispatchEvent(new Event('input', { bubbles: true, composed: true }));
      list.dispatchEvent(new Event('change', { bubbles: true }));
    }, { css: selector, wanted: label });
  }

  // Presses the one button whose accessible name is `name` with the mouse,
  // at its middle, after checking that nothing covers it there.
  async clickButton(name) {
    const point = await this.evaluate((wanted) => {
      const nameOf = (element) => {
        const label = element.getAttribute('aria-label');
        if (label)
          return label.trim();
        if (element instanceof HTMLInputElement)
          return (element.value || element.alt || '').trim();
        return element.textContent.replace(/\s+/g, ' ').trim();
      };
      const buttons = [...document.querySelectorAll(
        'button, input[type="submit" i], input[type="button" i], input[type="reset" i], ' +
        'input[type="image" i], [role="button"]')].filter((b) => nameOf(b) === wanted);
      if (buttons.length !== 1)
        throw new Error(`${buttons.length} buttons are named ${wanted}, not one`);
      const button = buttons[0];
      if (button.disabled)
        throw new Error(`the button ${wanted} is disabled`);
      button.scrollIntoView({ block: 'center', inline: 'center' });
      const box = button.getBoundingClientRect();
      const x = box.left + box.width / 2;
      const y = box.top + box.height / 2;
      const hit = document.elementFromPoint(x, y);
      if (hit !== button && !button.contains(hit))
        throw new Error(`the button ${wanted} is covered by ${hit?.outerHTML.slice(0, 80)}`);
      return { x, y };
    }, name);
    const mouse = { ...point, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...point });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...mouse });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...mouse });
  }

  // Waits until the page shows `url` and has loaded it.
  waitForURL(url) {
    return this.#waitFor(() => this.#url === url && this.#loaded, `waiting for ${url}`);
  }

  #waitFor(condition, what) {
    let check;
    const reached = new Promise((resolve) => {
      check = () => {
        if (condition()) {
          this.#navigationWaiters.delete(check);
          resolve();
        }
      };
      this.#navigationWaiters.add(check);
      check();
    });
    return withTimeout(reached, this.#timeout, what)
      .finally(() => this.#navigationWaiters.delete(check));
  }
}

export class Browser {
  #connection;
  #timeout;
  #pages = new Set();

  constructor(connection, timeout) {
    this.#connection = connection;
    this.#timeout = timeout;
  }

  send(method, params = {}) {
    return this.#connection.send(method, params, { timeout: this.#timeout });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this.#connection, targetId, sessionId, this.#timeout);
    this.#pages.add(page);
    try {
      await page.send('Page.enable');
      await page.send('Network.enable');
      await page.send('Runtime.enable');
    } catch (error) {
      await this.closePage(page).catch(() => {});
      throw error;
    }
    return page;
  }

  async closePage(page) {
    this.#pages.delete(page);
    page.stopListening();
    await this.send('Target.closeTarget', { targetId: page.targetId });
  }

  // Asks chromium to quit, and kills it if it does not.
  async close() {
    try {
      await this.send('Browser.close');
    } catch {
      // gone already, or past answering: the kill below settles it
    }
    try {
      await withTimeout(this.#connection.exited, this.#timeout, 'chromium quitting');
    } catch {
      this.#connection.kill();
      await this.#connection.exited;
    }
  }
}

// Starts headless chromium with a profile of its own. The sandbox stays on
// except for root, whom chromium refuses to run sandboxed.
// `launchTimeout` bounds the start, `timeout` every command after it.
export async function launchChromium(
  { executablePath, userDataDir, args = [], env, timeout, launchTimeout = timeout }) {
  const flags = [
    '--headless',
    '--remote-debugging-pipe',
    `--user-data-dir=${userDataDir}`,
    '--no-default-browser-check',
    '--disable-extensions',
    '--password-store=basic',
    '--mute-audio',
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ...args,
    'about:blank',
  ];
  const child = spawn(executablePath, flags, {
    env,
    stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
  });
  const connection = new Connection(child);
  const browser = new Browser(connection, timeout);
  try {
    await connection.send('Browser.getVersion', {}, { timeout: launchTimeout });
  } catch (error) {
    connection.kill();
    await connection.exited;
    throw error;
  }
  return browser;
}
