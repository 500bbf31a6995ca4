// Unmounts what a test rendered; vitest runs without globals, so the testing library
// cannot register this itself.
import { afterEach } from "vitest";
import { cleanup, configure } from "@testing-library/react";

// findBy and waitFor wait up to 5 s instead of 1 s: on a busy machine a render can lag.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => cleanup());
