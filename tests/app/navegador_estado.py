#!/usr/bin/env python3
"""Opens the status page in a real headless Chromium and waits until it shows what is asked.

  navegador_estado.py URL [--pendentes TIPO=N]... [--resumo-comeca TEXTO] [--falha TEXTO]
                          [--captura ARQUIVO.png] [--limite SEGUNDOS]

Exit 0 when every condition holds on one load of the page; 1 (with what the page showed) when the
time runs out; 2 when the browser cannot be started (a missing browser is a failure, never a skip).
"""
import argparse
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By


def navegador():
    opcoes = webdriver.ChromeOptions()
    opcoes.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--window-size=420,900"):
        opcoes.add_argument(a)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=opcoes)


def condicoes_atendidas(d, args):
    faltam = []
    for par in args.pendentes:
        tipo, n = par.split("=")
        celulas = d.find_elements(By.CSS_SELECTOR, f'tr[data-tipo="{tipo}"] td.pendentes')
        if not celulas or celulas[0].text.strip() != n:
            faltam.append(f"pendentes do tipo {tipo} = {n}")
    resumo = d.find_element(By.ID, "resumo").text
    if args.resumo_comeca and not resumo.startswith(args.resumo_comeca):
        faltam.append(f"resumo começando por {args.resumo_comeca!r}")
    if args.falha:
        falhas = d.find_elements(By.ID, "falhas")
        if not falhas or args.falha not in falhas[0].text:
            faltam.append(f"unidade recusada {args.falha!r}")
    return faltam


def main():
    p = argparse.ArgumentParser()
    p.add_argument("url")
    p.add_argument("--pendentes", action="append", default=[])
    p.add_argument("--resumo-comeca")
    p.add_argument("--falha")
    p.add_argument("--captura")
    p.add_argument("--limite", type=float, default=120)
    args = p.parse_args()
    try:
        d = navegador()
    except Exception as erro:  # noqa: BLE001 - any reason the browser does not start fails the test
        print(f"navegador não iniciou: {erro}", file=sys.stderr)
        return 2
    try:
        d.set_page_load_timeout(60)
        fim = time.monotonic() + args.limite
        faltam = ["página não carregou"]
        while time.monotonic() < fim:
            try:
                d.get(args.url)
                faltam = condicoes_atendidas(d, args)
            except Exception as erro:  # noqa: BLE001 - a slow load is tried again
                faltam = [f"erro ao carregar: {erro}"]
            if not faltam:
                if args.captura:
                    d.save_screenshot(args.captura)
                return 0
            time.sleep(1)
        print("faltou: " + "; ".join(faltam), file=sys.stderr)
        print(d.page_source, file=sys.stderr)
        return 1
    finally:
        d.quit()


if __name__ == "__main__":
    sys.exit(main())
