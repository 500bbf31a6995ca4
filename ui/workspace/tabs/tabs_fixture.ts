// A small workspace tree for the tab tests.
import { normaliseWorkspace } from "../../service/normalisers";

// Workspace 1
// Project 1: folder 10 { request 100 "List" (examples 900 "Ok", 901 "") }, folder 20 { request 200 "Create" }
// Project 2: folder 30 { request 300 "Me" }
export function tabsTree(overrides: { listName?: string } = {}) {
  return normaliseWorkspace(rawTabsTree(overrides));
}

export type RawRequest = {
  id: number;
  name: string;
  method?: string;
  url?: string;
  body?: unknown;
  body_type?: unknown;
  examples?: Array<Record<string, unknown>>;
};
export type RawTabsTree = {
  id: number;
  name: string;
  projects: Array<{ id: number; name: string; folders: Array<{ id: number; name: string; requests: RawRequest[] }> }>;
};

/** The tree as the service sends it, for tests that change it before normalising. */
export function rawTabsTree(overrides: { listName?: string } = {}): RawTabsTree {
  return {
    id: 1,
    name: "Team",
    projects: [
      {
        id: 1,
        name: "Shop",
        folders: [
          {
            id: 10,
            name: "Orders",
            requests: [
              {
                id: 100,
                name: overrides.listName ?? "List",
                method: "GET",
                url: "http://127.0.0.1/orders",
                examples: [
                  { id: 900, name: "Ok", status: 200, response: "{}" },
                  { id: 901, name: "" },
                ],
              },
            ],
          },
          { id: 20, name: "Writes", requests: [{ id: 200, name: "Create", method: "POST", url: "http://127.0.0.1/orders" }] },
        ],
      },
      { id: 2, name: "Admin", folders: [{ id: 30, name: "Users", requests: [{ id: 300, name: "Me" }] }] },
    ],
  };
}
