import { HeroUIProvider } from "@heroui/react";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { HelpSettings } from "./HelpSettings";

describe("HelpSettings", () => {
  it("closes the dialog at once and asks for the tour 160 ms later", async () => {
    const seen: [string, number][] = [];
    render(
      <HeroUIProvider>
        <HelpSettings onClose={() => seen.push(["close", performance.now()])} onStartOnboarding={() => seen.push(["tour", performance.now()])} />
      </HeroUIProvider>,
    );
    expect(screen.getAllByRole("listitem").map((li) => li.textContent)[4]).toBe("5) Set URL/method in request bar and press Send.");
    await userEvent.click(screen.getByRole("button", { name: "Start onboarding" }));
    expect(seen.map(([what]) => what)).toEqual(["close"]);
    await new Promise((resolve) => setTimeout(resolve, 220));
    expect(seen.map(([what]) => what)).toEqual(["close", "tour"]);
    expect(seen[1][1] - seen[0][1]).toBeGreaterThanOrEqual(155);
  });
});
