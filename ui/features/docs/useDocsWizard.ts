// The wizard's state and handlers. Everything lives in the page's own state and is gone
// when the route is left.
import { useCallback, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router";
import type { Project } from "../../service/records";
import { useWorkspaceDetail } from "../../service/queries";
import { error as errorToast, success as successToast } from "../../shell/toasts";
import { useActiveWorkspace } from "../../workspace/active_workspace";
import { type DocsConfig, defaultDocsConfig, type DocsStepKey, type DocsWizardStep } from "./docs_config";
import { buildDocumentationHtml } from "./documentation_html";
import { canGoNext, configForProject, docsFileName, nextStep, previousStep, projectFigures, stepAfterPill } from "./docs_wizard_rules";
import { saveHtmlFile } from "./save_html_file";

export type TreeState = "loading" | "empty" | "ready";

export function useDocsWizard() {
  const workspace = useActiveWorkspace();
  const detail = useWorkspaceDetail(workspace.activeId);
  const navigate = useNavigate();
  const [step, setStep] = useState<DocsWizardStep>("select");
  const [project, setProject] = useState<Project | null>(null);
  const [config, setConfig] = useState<DocsConfig>(defaultDocsConfig);
  const [generating, setGenerating] = useState(false);
  const [savedPath, setSavedPath] = useState<string | null>(null);
  const busy = useRef(false);

  const tree = detail.data ?? null;
  const projects = tree && Array.isArray(tree.projects) ? tree.projects : [];
  const loading = workspace.isPending || (detail.isPending && detail.fetchStatus !== "idle");
  const treeState: TreeState = loading ? "loading" : projects.length === 0 ? "empty" : "ready";
  const figures = useMemo(() => projectFigures(project), [project]);
  const current: DocsStepKey = step === "done" ? "preview" : step;
  const nextAllowed = canGoNext(current, project !== null, config);

  const selectProject = useCallback((chosen: Project) => {
    setProject(chosen);
    setConfig((c) => configForProject(c, chosen));
  }, []);

  const updateConfig = useCallback((patch: Partial<DocsConfig>) => setConfig((c) => ({ ...c, ...patch })), []);

  const generate = useCallback(async () => {
    if (!project || !tree || busy.current) return;
    busy.current = true;
    setGenerating(true);
    try {
      const html = buildDocumentationHtml(project, config);
      const result = await saveHtmlFile(docsFileName(config.projectName), html);
      if (result.status === "saved") {
        setSavedPath(result.path);
        setStep("done");
        successToast("Document generated successfully!");
      }
    } catch {
      errorToast("Failed to export document");
    } finally {
      busy.current = false;
      setGenerating(false);
    }
  }, [project, tree, config]);

  return {
    step,
    current,
    project,
    projects,
    treeState,
    config,
    figures,
    generating,
    savedPath,
    nextAllowed,
    selectProject,
    updateConfig,
    generate,
    next: () => nextAllowed && setStep(nextStep(current)),
    previous: () => current !== "select" && setStep(previousStep(current)),
    goToStep: (pill: DocsStepKey) => setStep(stepAfterPill(pill, current)),
    exportAnother: () => {
      setStep("select");
      setSavedPath(null);
      setProject(null);
    },
    back: () => navigate(-1),
  };
}

export type DocsWizard = ReturnType<typeof useDocsWizard>;
