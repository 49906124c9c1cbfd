-- zv_deschidere_foaie: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0087-deschidere-foaie-alaturi.sql, line 51
-- The closing month's sheet of every section of a kind other than 0 under the key p_cheie: the
-- section's place among them (by name), the row's number in the sheet and the sheet's row; of
-- those sections the part p_parte of p_parti (every p_parti-th by place from the p_parte-th, so
-- that several connections share the sheet; the month's sums are the whole month's in every part,
-- and a section's rows keep their order). Who may call it: whoever may open the month (a user who
-- writes the company's rows, not the payroll user of utilizatori), for the company's own month.
-- Gives the number of rows written.
create or replace function :schema.zv_deschidere_foaie(p_cheie uuid, p_luna integer, p_anul integer, p_ordonare integer,
                                                       p_parte integer default 0, p_parti integer default 1)
returns bigint language plpgsql
security definer set search_path = pg_catalog, public, pg_temp set work_mem = '64MB' as $$
declare
    v_luna pg_catalog.int4;
    v_sectii pg_catalog.int4[];
    v_coloane pg_catalog.text;
    v_valori pg_catalog.text;
    v_randuri pg_catalog.int8;
begin
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false) then
        if pg_catalog.to_regrole('norvalemodificare') is null
           or not pg_catalog.pg_has_role(session_user, 'norvalemodificare', 'member') then
            raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
        end if;
        if pg_catalog.to_regclass('public.utilizatori') is not null then
            if coalesce((select pg_catalog.bool_or(u.salarizare) from public.utilizatori u where u.nume = session_user),
                        false) then
                raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
            end if;
        end if;
    end if;
    if p_cheie is null or p_luna is null or p_anul is null or p_luna not between 1 and 12
       or p_parti is null or p_parti not between 1 and 64 or p_parte is null or p_parte not between 0 and p_parti - 1 then
        raise exception 'Foaia deschiderii lunii cere cheia, luna, anul si partea.';
    end if;
    select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = ':schema';
    if v_luna is distinct from p_anul * 12 + p_luna then
        raise exception 'Firma nu este in luna %/%.', p_luna, p_anul using errcode = 'ZV001';
    end if;
    v_sectii := array(select s.id from :schema.sectii s where coalesce(s.tip, 0) <> 0 order by s.denumire, s.id);
    -- the sheet's columns the table keeps
    select pg_catalog.string_agg(pg_catalog.quote_ident(a.attname), ', ' order by a.attnum),
           pg_catalog.string_agg('r.' || pg_catalog.quote_ident(a.attname), ', ' order by a.attnum)
      into v_coloane, v_valori
      from pg_catalog.pg_attribute a
     where a.attrelid = ':schema.zv_deschidere_foaie'::pg_catalog.regclass and a.attnum > 0 and not a.attisdropped
       and a.attname not in ('zv_cheie', 'zv_sectie_nr', 'zv_rand_nr');
    -- those of an earlier opening that ended without removing them, and this part's own
    delete from :schema.zv_deschidere_foaie f
     where f.zv_cheie <> p_cheie or (f.zv_sectie_nr - 1) % p_parti = p_parte;
    execute pg_catalog.format(
        'insert into :schema.zv_deschidere_foaie (zv_cheie, zv_sectie_nr, zv_rand_nr, %s) '
        'select $1, k.n, r.ordinality, %s from :schema.calcul_stat_sectii($6, $3, $4, $5) with ordinality r '
        'join pg_catalog.unnest($2) with ordinality k(id, n) on k.id = r.idsectie',
        v_coloane, v_valori)
        using p_cheie, v_sectii, p_luna, p_anul, p_ordonare,
              array(select x.id from pg_catalog.unnest(v_sectii) with ordinality x(id, n)
                     where (x.n - 1) % p_parti = p_parte order by x.n);
    get diagnostics v_randuri = row_count;
    return v_randuri;
end
$$;
