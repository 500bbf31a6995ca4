// Unmounts what a test rendered; vitest runs without globals, so the testing library
// cannot register this itself.
import { afterEach } from "vitest";
import { cleanup } from "@testing-library/react";

afterEach(() => cleanup());
