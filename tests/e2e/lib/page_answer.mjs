// Waiting on a script run in the page, the same in Chromium and in the desktop window.

/**
 * Runs the function body `body` through `run` until it answers with a value; a script
 * that throws counts as no answer yet. A time-out is an error naming `what` and the last
 * answer.
 */
export async function untilPageAnswers(run, what, body, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await run(body).catch((e) => ({ failure: String(e) }));
    if (last && !last.failure) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}; last: ${JSON.stringify(last)}`);
}
