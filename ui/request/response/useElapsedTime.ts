import { useEffect, useState } from "react";

/** Milliseconds since the send began, in steps of 100 ms; 0 while not running. */
export function useElapsedTime(running: boolean): number {
  const [elapsed, setElapsed] = useState(0);
  useEffect(() => {
    setElapsed(0);
    if (!running) return;
    const start = performance.now();
    const timer = window.setInterval(() => setElapsed(performance.now() - start), 100);
    return () => window.clearInterval(timer);
  }, [running]);
  return running ? elapsed : 0;
}
