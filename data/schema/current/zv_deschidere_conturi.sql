-- zv_deschidere_conturi: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0084-deschidere-treceri.sql, line 71
create or replace function :schema.zv_deschidere_conturi(p_luna integer, p_anul integer) returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_anul constant pg_catalog.int4 := (v_inchisa - 1) / 12;
    v_luna constant pg_catalog.int4 := v_inchisa - v_anul * 12;
    v_anul_nou constant pg_catalog.int4 := v_inchisa / 12;
    v_luna_nou constant pg_catalog.int4 := v_inchisa + 1 - v_anul_nou * 12;
begin
    -- the closing month's accounts of people still on file (of two at one bank, the later one):
    -- those the new month has already (a month opened again) set afresh, when it has any
    if exists (select from :schema.conturilabanci n where n.luna = v_luna_nou and n.anul = v_anul_nou) then
        with src as (select distinct on (c.idpers, c.idbanca) c.idpers, c.idbanca, c.simbol, c.nr_cont
                       from :schema.conturilabanci c join :schema.personal p on p.id = c.idpers
                      where c.luna = v_luna and c.anul = v_anul order by c.idpers, c.idbanca, c.id desc)
        update :schema.conturilabanci n set simbol = src.simbol, nr_cont = src.nr_cont, sumaavans = 0, sumaprima = 0,
               sumasal13 = 0, sumalichidare = 0, sumastimulent = 0,
               sume_vechi = n.sume_vechi and coalesce(n.avansco, 0) <> 0
          from src
         where n.idpers = src.idpers and n.idbanca is not distinct from src.idbanca and n.luna = v_luna_nou
           and n.anul = v_anul_nou;
    end if;
    with src as (select distinct on (c.idpers, c.idbanca) c.idpers, c.idbanca, c.simbol, c.nr_cont
                   from :schema.conturilabanci c join :schema.personal p on p.id = c.idpers
                  where c.luna = v_luna and c.anul = v_anul order by c.idpers, c.idbanca, c.id desc)
    insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont, sumaavans, sumaprima, sumasal13,
                                        sumalichidare, sumastimulent)
    select src.idpers, v_luna_nou, v_anul_nou, src.idbanca, src.simbol, src.nr_cont, 0, 0, 0, 0, 0
      from src
     where (src.idpers, src.idbanca is null, coalesce(src.idbanca, 0))
           not in (select n.idpers, n.idbanca is null, coalesce(n.idbanca, 0) from :schema.conturilabanci n
                    where n.luna = v_luna_nou and n.anul = v_anul_nou and n.idpers is not null)
     order by src.idpers, src.idbanca;
end
$$;
