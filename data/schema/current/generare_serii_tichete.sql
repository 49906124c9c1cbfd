-- generare_serii_tichete: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0029-serii-tichete.sql, line 20
create or replace function :schema.generare_serii_tichete(p_dela text, p_panala text, p_luna integer, p_anul integer,
        p_de_avans boolean, p_sectii integer[], p_persoane integer[], p_ordine text)
returns boolean language plpgsql as $$
declare
    v_prefix text;
    v_width integer;
    v_next bigint;
    v_end bigint;
    v_serie text;
    v_lipsa integer;
    r record;
begin
    if coalesce(p_dela, '') !~ '^.*[^0-9]?[0-9]+$' or coalesce(p_panala, '') !~ '^.*[^0-9]?[0-9]+$' then
        raise exception 'Seria "%" sau "%" nu se termina cu un numar.', p_dela, p_panala;
    end if;
    v_prefix := substring(p_dela from '^(.*?)[0-9]+$');
    v_width := length(substring(p_dela from '([0-9]+)$'));
    if substring(p_panala from '^(.*?)[0-9]+$') <> v_prefix or length(substring(p_panala from '([0-9]+)$')) <> v_width then
        raise exception 'Seriile "%" si "%" nu au aceeasi forma.', p_dela, p_panala;
    end if;
    if v_width > 18 then
        raise exception 'Seria "%" are prea multe cifre.', p_dela;
    end if;
    v_next := substring(p_dela from '([0-9]+)$')::bigint;
    v_end := substring(p_panala from '([0-9]+)$')::bigint;
    if v_next > v_end then
        raise exception 'Seria de inceput "%" este dupa seria de sfarsit "%".', p_dela, p_panala;
    end if;

    for r in
        select s.id,
               case when p_de_avans then coalesce(s.nrtichete_avans, 0) else coalesce(s.numartichete, 0) end
                 - (select count(*) from :schema.tichete t where t.idsalarizare = s.id and t.de_avans = p_de_avans) as lipsa
          from :schema.salarizare s
          join :schema.personal p on p.id = s.idpers
         where s.luna = p_luna and s.anul = p_anul
           and (s.idpers = any(coalesce(p_persoane, '{}')) or p.idsectie = any(coalesce(p_sectii, '{}')))
         order by case when p_ordine = 'ordine' then p.ordine else 0 end, p.nume, p.prenume, s.id
    loop
        v_lipsa := r.lipsa;
        while v_lipsa > 0 loop
            -- the next number of the range not yet given in the month
            loop
                if v_next > v_end then
                    return false;
                end if;
                v_serie := v_prefix || lpad(v_next::text, v_width, '0');
                v_next := v_next + 1;
                exit when not exists (select 1 from :schema.tichete t join :schema.salarizare x on x.id = t.idsalarizare
                                       where t.serie = v_serie and x.luna = p_luna and x.anul = p_anul);
            end loop;
            insert into :schema.tichete (idsalarizare, serie, de_avans) values (r.id, v_serie, p_de_avans);
            v_lipsa := v_lipsa - 1;
        end loop;
    end loop;
    return true;
end
$$;
